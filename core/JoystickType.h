#pragma once

namespace Quorrel::Frolix::General::Enums {

// How a seat's joystick behaves. There is no 0.
enum class JoystickType : int { None = -1, Drag = 1, Swipe = 2, Click = 3, Press = 4 };

} // namespace Quorrel::Frolix::General::Enums
