#pragma once

#include <QPoint>
#include <QSize>

// Every picture of the main window, with its place in the window and its size in logical
// pixels. The generator draws each one over the part of the window background it covers,
// the window's layout puts the control showing it at that place, and the tests hold both
// to this table.
struct WindowPicture
{
    const char* name;
    QPoint position;
    QSize size;
};

inline constexpr WindowPicture kWindowPictures[] = {
    {"placeholder", {16, 90}, {420, 322}},       {"tab_add_up", {59, 31}, {113, 50}},
    {"tab_add_down", {59, 31}, {112, 50}},       {"tab_output_up", {176, 31}, {113, 50}},
    {"tab_output_down", {176, 31}, {112, 50}},   {"btn_add_normal", {447, 183}, {170, 28}},
    {"btn_add_hover", {447, 183}, {170, 28}},    {"btn_delete_normal", {447, 235}, {170, 28}},
    {"btn_delete_hover", {447, 235}, {170, 28}}, {"btn_delall_normal", {447, 287}, {170, 28}},
    {"btn_delall_hover", {447, 287}, {170, 28}}, {"btn_go_normal", {447, 421}, {170, 37}},
    {"btn_go_hover", {447, 421}, {170, 37}},     {"btn_stop_normal", {408, 426}, {18, 18}},
    {"btn_stop_hover", {408, 426}, {18, 18}},    {"glyph_minimize", {586, 6}, {10, 11}},
    {"glyph_close", {604, 6}, {10, 11}},
};
