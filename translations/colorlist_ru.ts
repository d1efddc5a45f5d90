<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU" sourcelanguage="en">
<context>
    <name>colorlist::PrintError</name>
    <message>
        <source>Could not create the folder “%1” for PDF files.</source>
        <translation>Не удалось создать папку «%1» для файлов PDF.</translation>
    </message>
    <message>
        <source>Could not start printing to the file “%1”.</source>
        <translation>Не удалось начать печать в файл «%1».</translation>
    </message>
    <message>
        <source>Could not start printing on the printer “%1”.</source>
        <translation>Не удалось начать печать на принтере «%1».</translation>
    </message>
    <message>
        <source>Could not begin a new page while printing to the file “%1”.</source>
        <translation>Не удалось начать новую страницу при печати в файл «%1».</translation>
    </message>
    <message>
        <source>Could not begin a new page while printing on the printer “%1”.</source>
        <translation>Не удалось начать новую страницу при печати на принтере «%1».</translation>
    </message>
    <message>
        <source>Could not finish printing to the file “%1”.</source>
        <translation>Не удалось завершить печать в файл «%1».</translation>
    </message>
    <message>
        <source>Could not finish printing on the printer “%1”.</source>
        <translation>Не удалось завершить печать на принтере «%1».</translation>
    </message>
</context>
</TS>
