/// \file
/// Qt keys as the list control understands them: Windows virtual key codes
/// for key downs and character codes for typed characters.
#pragma once

#include <Qt>
#include <QString>

#include <cstdint>

namespace colorlist {

/// @brief A key that Windows names with no code of its own (VK_NONAME's
/// place in the table of keys without a mapping).
inline constexpr int16_t VkNoName = 255;
/// @brief A character that no key of the keyboard stands for (VK_PACKET).
inline constexpr int16_t VkPacket = 231;

/// @brief The virtual key code of a Qt key, never 0: every key that goes
/// down is reported.
///
/// Up 38, Down 40, letters their capital ASCII, F1 112, the number pad its
/// own codes; punctuation, shifted or not, the VK_OEM code of the key that
/// types it on the US layout ("!" '1', "<" 188); Cyrillic letters and letters
/// with diacritics the key that types them on the usual layouts ("Ж" 186,
/// "ä" 222, "é" 'E'); media and browser keys their VK_ codes. Any other
/// character gives VkPacket, any other key VkNoName. A key of code 0 (some
/// input methods) is taken from the text it types.
int16_t VirtualKeyCode(int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                       const QString& text = {});

/// @brief The character code a key press types (Enter 13, Space 32, other
/// characters their code when below 256), or -1 when it types none.
int16_t TypedCharCode(int qtKey, const QString& text);

} // namespace colorlist
