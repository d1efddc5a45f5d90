/*
 * Words a style decoding result, giving each byte count the noun form that agrees with it.
 */
#include "StyleFileErrorText.h"

#include "RussianPlural.h"

namespace colorlist {

namespace {

QString Bytes(size_t n) { return QString::fromStdString(CountWithNoun(n, "байт", "байта", "байт")); }

} // namespace

QString StyleFileErrorText(const StyleFile::DecodeResult& result)
{
    switch (result.error) {
    case StyleFile::DecodeError::None:
        return {};
    case StyleFile::DecodeError::EndsBeforeRecord:
        return QStringLiteral("файл обрывается раньше конца записи стиля (в нём %1, а запись занимает не меньше %2)")
            .arg(Bytes(result.fileBytes), Bytes(result.leastRecordBytes));
    }
    // Reached only by a value outside the cases above, and as empty as None.
    return {};
}

} // namespace colorlist
