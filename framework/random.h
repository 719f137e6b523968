// Random numbers: an interface, its Mersenne Twister, and the class of the global generator.
#pragma once

#include <cstdint>

class CRandomBase {
public:
    virtual ~CRandomBase() {}
    virtual void Seed(std::uint32_t seed) = 0;
    virtual std::uint32_t Next() = 0;
};

class CMersenneTwister : public CRandomBase {
public:
    explicit CMersenneTwister(std::uint32_t seed);
    ~CMersenneTwister() override {}
    void Seed(std::uint32_t seed) override;
    std::uint32_t Next() override;

    std::uint32_t state[624];
    int index;

private:
    void Twist();
};

class CRandom : public CMersenneTwister {
public:
    CRandom() : CMersenneTwister(0) {}
    ~CRandom() override {}
};

extern CRandom g_Random;
