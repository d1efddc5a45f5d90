// Qt keys as the list control understands them: Windows virtual key codes
// for key downs and character codes for typed characters.
#pragma once

#include <Qt>
#include <QString>

#include <cstdint>

namespace platform {

// The virtual key code of a Qt key (Up 38, Down 40, letters their capital
// ASCII, F1 112 ...), or 0 for a key that has none.
int16_t VirtualKeyCode(int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// The character code a key press types (Enter 13, Space 32, other
// characters their code when below 256), or -1 when it types none.
int16_t TypedCharCode(int qtKey, const QString& text);

} // namespace platform
