@echo off
:sqp
cls
SQPack  C:\FIDO\Msg\FIDOYSOP
SQPack  C:\FIDO\Msg\FIDO.GER
SQPack  C:\FIDO\Msg\FOO
PAUSE
goto sqmnt
REM  for SQInfo (structural information) on all message areas *
:sqi
cls
SQInfo C:\FIDO\Msg\FIDOYSOP -q
SQInfo C:\FIDO\Msg\FIDO.GER -q
SQInfo C:\FIDO\Msg\FOO -q
PAUSE
goto sqmnt
REM  for SQFix (fixing) all message areas * lastread pointer will be lost!
:sqf
cls
SQFix C:\FIDO\Msg\FIDOYSOP
SQFix C:\FIDO\Msg\FIDO.GER
SQFix C:\FIDO\Msg\FOO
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
SQReidx C:\FIDO\Msg\FIDOYSOP
SQReidx C:\FIDO\Msg\FIDO.GER
SQReidx C:\FIDO\Msg\FOO
PAUSE
goto sqmnt
REM  for SQSET (setting) squish msg areas *
:sqs
cls
SQSet C:\FIDO\Msg\FIDOYSOP
SQSet C:\FIDO\Msg\FIDO.GER
SQSet C:\FIDO\Msg\FOO
echo.
echo SQSet operation(s) complete. Please run SQPack
PAUSE
goto sqmnt

:dos
exit
