:sqp
cls
SQPackP  C:\FIDO\Msg\LOCAL
SQPackP  C:\FIDO\Msg\LOCAL
PAUSE
goto sqmnt
REM  for SQInfo (structural information) on all message areas *
:sqi
cls
SQInfoP C:\FIDO\Msg\LOCAL -q
SQInfoP C:\FIDO\Msg\LOCAL -q
PAUSE
goto sqmnt
REM  for SQFix (fixing) all message areas * lastread pointer will be lost!
:sqf
cls
SQFixP C:\FIDO\Msg\LOCAL
SQFixP C:\FIDO\Msg\LOCAL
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
SQReidxP C:\FIDO\Msg\LOCAL
SQReidxP C:\FIDO\Msg\LOCAL
PAUSE
goto sqmnt
REM  for SQSET (setting) squish msg areas *
:sqs
cls
SQSetP C:\FIDO\Msg\LOCAL
SQSetP C:\FIDO\Msg\LOCAL
echo.
echo SQSet operation(s) complete. Please run SQPack
PAUSE
goto sqmnt
