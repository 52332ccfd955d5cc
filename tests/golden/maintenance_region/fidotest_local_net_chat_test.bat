:sqp
cls
SQPack  C:\FIDO\Msg\FIDOTEST
SQPack  C:\FIDO\Msg\LOCAL
SQPack  C:\FIDO\Msg\NET_CHAT
SQPack  C:\FIDO\Msg\TEST
PAUSE
goto sqmnt
REM  for SQInfo (structural information) on all message areas *
:sqi
cls
SQInfo C:\FIDO\Msg\FIDOTEST -q
SQInfo C:\FIDO\Msg\LOCAL -q
SQInfo C:\FIDO\Msg\NET_CHAT -q
SQInfo C:\FIDO\Msg\TEST -q
PAUSE
goto sqmnt
REM  for SQFix (fixing) all message areas * lastread pointer will be lost!
:sqf
cls
SQFix C:\FIDO\Msg\FIDOTEST
SQFix C:\FIDO\Msg\LOCAL
SQFix C:\FIDO\Msg\NET_CHAT
SQFix C:\FIDO\Msg\TEST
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
SQReidx C:\FIDO\Msg\FIDOTEST
SQReidx C:\FIDO\Msg\LOCAL
SQReidx C:\FIDO\Msg\NET_CHAT
SQReidx C:\FIDO\Msg\TEST
PAUSE
goto sqmnt
REM  for SQSET (setting) squish msg areas *
:sqs
cls
SQSet C:\FIDO\Msg\FIDOTEST
SQSet C:\FIDO\Msg\LOCAL
SQSet C:\FIDO\Msg\NET_CHAT
SQSet C:\FIDO\Msg\TEST
echo.
echo SQSet operation(s) complete. Please run SQPack
PAUSE
goto sqmnt
