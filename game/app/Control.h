#pragma once

// What the player's keys and buttons are for. In a level: Left, Right and Jump move the hero,
// Pause opens the pause panel and Back is the screen's back action. On menus and dialogs:
// Left, Right, Up and Down move the focus ring, Press presses the button it is on, Back as in
// a level.
enum class Control { None, Left, Right, Up, Down, Jump, Press, Pause, Back };
