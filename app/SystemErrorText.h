// The cause of a failed file access in words a user of the workbench reads:
// Russian, starting lower-case and without a full stop, so that it fits
// into a sentence such as "Стиль не сохранён в файл «…»: <cause>."
#pragma once

#include <QString>

// error is an errno value or one of the negative causes of RegularFile.h
// (NotARegularFile, ReadOnlyFile, NoFreeFileRecords, KernelFile).
QString SystemErrorText(int error);
