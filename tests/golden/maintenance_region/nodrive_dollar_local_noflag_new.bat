:sqp
cls
SQPack  \FIDO\Msg\NODRIVE
SQPack  C:\FIDO\Msg\A-$b
SQPack  C:\FIDO\Msg\LOCAL
SQPack  C:\FIDO\Msg\NOFLAG
SQPack  C:\FIDO\Msg\NEW
PAUSE
goto sqmnt
REM  for SQInfo (structural information) on all message areas *
:sqi
cls
SQInfo \FIDO\Msg\NODRIVE -q
SQInfo C:\FIDO\Msg\A-$b -q
SQInfo C:\FIDO\Msg\LOCAL -q
SQInfo C:\FIDO\Msg\NOFLAG -q
SQInfo C:\FIDO\Msg\NEW -q
PAUSE
goto sqmnt
REM  for SQFix (fixing) all message areas * lastread pointer will be lost!
:sqf
cls
SQFix \FIDO\Msg\NODRIVE
SQFix C:\FIDO\Msg\A-$b
SQFix C:\FIDO\Msg\LOCAL
SQFix C:\FIDO\Msg\NOFLAG
SQFix C:\FIDO\Msg\NEW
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
SQReidx \FIDO\Msg\NODRIVE
SQReidx C:\FIDO\Msg\A-$b
SQReidx C:\FIDO\Msg\LOCAL
SQReidx C:\FIDO\Msg\NOFLAG
SQReidx C:\FIDO\Msg\NEW
PAUSE
goto sqmnt
REM  for SQSET (setting) squish msg areas *
:sqs
cls
SQSet \FIDO\Msg\NODRIVE
SQSet C:\FIDO\Msg\A-$b
SQSet C:\FIDO\Msg\LOCAL
SQSet C:\FIDO\Msg\NOFLAG
SQSet C:\FIDO\Msg\NEW
echo.
echo SQSet operation(s) complete. Please run SQPack
PAUSE
goto sqmnt
