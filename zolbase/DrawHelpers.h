#pragma once
// Painters shared by the components: marker symbols (chart) and 3-D frames (scale, read-out).

#include "platform/Canvas.h"

#include <cstdint>

// Draws marker symbol markType centred on pixel (x, y) with the canvas's pen. 0..47 are drawn
// shapes; 48 and above draw the character of that code with the canvas's font. The brush colour
// is left as it was; open shapes leave the brush style solid.
void DrawMark(TCanvas& canvas, std::uint8_t markType, int x, int y);

// 3-D frame of the given style (only its low 7 bits count; TFrameStyle values 0..5) round the
// rectangle whose corners are (left, top) and (right, bottom), both on the frame. color1..color4
// are the highlight, light grey, shadow and dark colours; lineColor draws fsSimple.
void DrawFrame(TCanvas& canvas, std::uint8_t style, int left, int top, int right, int bottom,
               TColor color1, TColor color2, TColor color3, TColor color4, TColor lineColor);
