#pragma once
// Gives a window's menu keys priority over its controls' own editing keys.
//
// A line edit takes Ctrl+C, Ctrl+Z, Ctrl+A and Ctrl+X for Copy, Undo, Select
// All and Cut before the menu sees them. In a window whose menu binds those
// keys to its own commands (the logbook's "Clear", "Log Contacts" ...), the
// menu must win wherever the focus is inside the window, grid editors included.
class QMainWindow;

namespace zent::log2 {

// Watches the shortcut checks of every widget of `window`; the keys are those
// of the window's menu actions at the time of each key press.
void giveMenuKeysPriority(QMainWindow* window);

} // namespace zent::log2
