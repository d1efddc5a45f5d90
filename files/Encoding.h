/// \file
/// Which encoding a text file is in, decided on what its bytes show.
///
/// A byte order mark means UTF-8. Otherwise the file is UTF-8 only when its
/// multi-byte sequences are nearly all valid UTF-8 and either at least two of
/// them are characters a Windows-1251 user writes (that code page holds them)
/// or at least one of them would make no sense as Windows-1251 Russian text.
/// Everything else, pure ASCII included (it reads the same either way), is
/// Windows-1251. Why so:
/// - Short Windows-1251 texts can be valid UTF-8 by chance: "ЕЁ" (C5 A8) is
///   "Ũ", "ВІ" (C2 B2) is "²", "Р«" (D0 AB) is "Ы". The first two decode to
///   characters Windows-1251 cannot hold, which no file of ours could have
///   come from; the third is one character, too little to go on.
/// - Read as Windows-1251, a two-byte UTF-8 sequence is a capital letter
///   followed by one of the bytes 80-BF: symbols and letters of other Slavic
///   alphabets. Russian text almost never has that: "м" (D0 BC) would be "Рј",
///   "и" (D0 B8) "Рё", "Я" (D0 AF) "РЇ". So one such character in an otherwise
///   ASCII text is enough to believe UTF-8, as in "5 м" or "Windows и Linux".
///   The exception is an opening quote mark, which may follow a word without
///   a space ("ООО«Ромашка»"): "Ы" (D0 AB) may be "Р«", so it counts only as
///   a usual character.
/// - Longer sequences read as a small letter followed by two or three such
///   bytes ("—" is "вЂ”"), which Russian text has even less.
/// - A long UTF-8 file with a stray byte is still UTF-8: the stray byte is
///   replaced, not the whole file garbled.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

/// @brief Deciding the encoding of a text file from its bytes.
namespace colorlist::Encoding {

/// @brief The two encodings a file of ours can be in.
enum class Kind { Windows1251, Utf8 };
/// @var Kind::Windows1251
/// Windows-1251, the code page of the files the workbench writes.
/// @var Kind::Utf8
/// UTF-8, with or without a byte order mark.

/// @brief Counts over a text; pieces of a file may be surveyed one by one and the
/// counts added, as long as no multi-byte sequence is cut between them.
/// @code
/// colorlist::Encoding::Evidence counts = colorlist::Encoding::SurveyFile(firstPiece);
/// counts += colorlist::Encoding::Survey(secondPiece);
/// const colorlist::Encoding::Kind kind = colorlist::Encoding::Decide(counts);
/// @endcode
struct Evidence {
    uint64_t validSequences = 0;  ///< multi-byte UTF-8 sequences that decode
    uint64_t usualCharacters = 0; ///< of them, characters Windows-1251 holds
    uint64_t tellingSequences = 0; ///< of them, those Windows-1251 Russian text would not have
    uint64_t invalidBytes = 0;    ///< bytes of 0x80 and up that start no valid sequence
    bool byteOrderMark = false;   ///< the text begins with a UTF-8 byte order mark

    /// @brief Adds the counts of a following piece; the mark counts when
    /// either has it.
    Evidence& operator+=(const Evidence& other);
};

/// @brief At most one invalid byte for every this many valid sequences.
constexpr uint64_t ValidPerInvalid = 64;
/// @brief Valid sequences of usual characters needed before UTF-8 is believed
/// when none of them tells.
constexpr uint64_t UsualNeeded = 2;
/// @brief Telling sequences that are enough on their own.
constexpr uint64_t TellingNeeded = 1;

/// @brief True when text begins with the UTF-8 byte order mark EF BB BF.
bool StartsWithByteOrderMark(std::string_view text);

/// @brief The counts of a piece of text; no byte order mark is looked for.
Evidence Survey(std::string_view text);

/// @brief The counts of a whole file, its byte order mark noted (and not counted).
Evidence SurveyFile(std::string_view text);

/// @brief The encoding the counts point to (see the file's description).
Kind Decide(const Evidence& evidence);

/// @brief True when no bytesLeft more bytes could change what Decide says, so
/// that they need not be surveyed.
bool DecidedWhatever(const Evidence& evidence, uint64_t bytesLeft);

} // namespace colorlist::Encoding
