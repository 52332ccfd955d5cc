:sqp
cls
SQPack  C:\MAIL\Msg\LOCAL
SQPack  C:\MAIL\Msg\LOCAL2
SQPack  C:\MAIL\Msg\ECHOTEST
PAUSE
goto sqmnt
REM  for SQInfo (structural information) on all message areas *
:sqi
cls
SQInfo C:\MAIL\Msg\LOCAL -q
SQInfo C:\MAIL\Msg\LOCAL2 -q
SQInfo C:\MAIL\Msg\ECHOTEST -q
PAUSE
goto sqmnt
REM  for SQFix (fixing) all message areas * lastread pointer will be lost!
:sqf
cls
SQFix C:\MAIL\Msg\LOCAL
SQFix C:\MAIL\Msg\LOCAL2
SQFix C:\MAIL\Msg\ECHOTEST
echo.
if not exist C:\MAIL\Msg\*.XX? goto keepem
echo Delete bad area (*.XX?) msg files? n/y
CHOOZY N2 Y1
if errorlevel 2 goto keepem
echo.
echo Deleting *.XX? files .. Standby ..
Del C:\MAIL\Msg\*.XX?
:keepem
echo.
PAUSE
goto sqmnt
REM  for SQREIDX (fixing) all message areas * Index structure
:sqr
cls
SQReidx C:\MAIL\Msg\LOCAL
SQReidx C:\MAIL\Msg\LOCAL2
SQReidx C:\MAIL\Msg\ECHOTEST
PAUSE
goto sqmnt
REM  for SQSET (setting) squish msg areas *
:sqs
cls
SQSet C:\MAIL\Msg\LOCAL
SQSet C:\MAIL\Msg\LOCAL2
SQSet C:\MAIL\Msg\ECHOTEST
echo.
echo SQSet operation(s) complete. Please run SQPack
PAUSE
goto sqmnt
