:sqp
cls
SQPack  C:\FIDO\Msg\LOCAL
SQPack  D:\Long\Path\Of\More\Than\29\Chars\FIDOTEST
PAUSE
goto sqmnt
REM  for SQInfo (structural information) on all message areas *
:sqi
cls
SQInfo C:\FIDO\Msg\LOCAL -q
SQInfo D:\Long\Path\Of\More\Than\29\Chars\FIDOTEST -q
PAUSE
goto sqmnt
REM  for SQFix (fixing) all message areas * lastread pointer will be lost!
:sqf
cls
SQFix C:\FIDO\Msg\LOCAL
SQFix D:\Long\Path\Of\More\Than\29\Chars\FIDOTEST
echo.
if not exist C:\FIDO\Msg\*.XX? goto keepem
echo Delete bad area (*.XX?) msg files? n/y
CHOOZY N2 Y1
if errorlevel 2 goto keepem
echo.
echo Deleting *.XX? files .. Standby ..
Del C:\FIDO\Msg\*.XX?
:keepem
echo.
PAUSE
goto sqmnt
REM  for SQREIDX (fixing) all message areas * Index structure
:sqr
cls
SQReidx C:\FIDO\Msg\LOCAL
SQReidx D:\Long\Path\Of\More\Than\29\Chars\FIDOTEST
PAUSE
goto sqmnt
REM  for SQSET (setting) squish msg areas *
:sqs
cls
SQSet C:\FIDO\Msg\LOCAL
SQSet D:\Long\Path\Of\More\Than\29\Chars\FIDOTEST
echo.
echo SQSet operation(s) complete. Please run SQPack
PAUSE
goto sqmnt
