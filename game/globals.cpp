// Every global object with a construction order, in that order: the game's fonts first, then
// the framework's objects. They are destroyed in the reverse order after the entry returns.
#include "framework/app.h"
#include "framework/d3d.h"
#include "framework/font.h"
#include "framework/fps.h"
#include "framework/graphics.h"
#include "framework/key.h"
#include "framework/mouse.h"
#include "framework/pad.h"
#include "framework/random.h"
#include "game/sprite_font.h"

CSpriteFont g_TextFont;
CSpriteFont g_IconFont;
CXD3D g_D3D;
CXApp g_App;
CXFps g_Fps;
CXFont g_Font;
CXPad g_Pads[CXPad::kPadCount];
CXKey g_Key;
CXMouse g_Mouse;
CXGraphics g_Graphics;
CRandom g_Random;
