// Doors that warp the player to their partner, and the goal that ends the stage.
#pragma once

#include "game/object.h"

void UpdateDoor11(CObject* door);
void UpdateDoor12(CObject* door);
void UpdateDoor13(CObject* door);
void UpdateDoor14(CObject* door);
void UpdateDoor15(CObject* door);
void UpdateDoor16(CObject* door);
void UpdateDoor17(CObject* door);
void UpdateDoor18(CObject* door);
void UpdateDoor19(CObject* door);
void UpdateDoor20(CObject* door);
void UpdateDoor21(CObject* door);
void UpdateDoor22(CObject* door);
void UpdateDoor23(CObject* door);
void UpdateDoor24(CObject* door);
void UpdateDoor25(CObject* door);
void UpdateDoor26(CObject* door);
void UpdateDoor27(CObject* door);
void UpdateDoor28(CObject* door);
void UpdateDoor29(CObject* door);
void UpdateDoor30(CObject* door);
void UpdateDoor31(CObject* door);
void UpdateDoor32(CObject* door);
void UpdateDoor33(CObject* door);
void UpdateDoor34(CObject* door);
void UpdateDoor38(CObject* door);
void UpdateDoor39(CObject* door);
void UpdateDoor45(CObject* door);
void UpdateDoor46(CObject* door);
void UpdateGoal(CObject* goal);

// The gate of a boss room, shown only while the boss lives.
void DrawDoor38(CObject* door);
void DrawGoal(CObject* goal);
