@echo off
:sqmnt
CHOOZY P1 I2 F3 R4 S5 M6
if errorlevel 6 goto dos
if errorlevel 5 goto sqs
if errorlevel 4 goto sqr
if errorlevel 3 goto sqf
if errorlevel 2 goto sqi
if errorlevel 1 goto sqp
goto sqmnt
:sqp
cls
SQPack  C:\FIDO\Msg\FIDOYSOP
SQPack  C:\FIDO\Msg\NEW.AREA
PAUSE
goto sqmnt
REM  for SQInfo (structural information) on all message areas *
:sqi
cls
SQInfo C:\FIDO\Msg\FIDOYSOP -q
SQInfo C:\FIDO\Msg\NEW.AREA -q
PAUSE
goto sqmnt
REM  for SQFix (fixing) all message areas * lastread pointer will be lost!
:sqf
cls
SQFix C:\FIDO\Msg\FIDOYSOP
SQFix C:\FIDO\Msg\NEW.AREA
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
SQReidx C:\FIDO\Msg\NEW.AREA
PAUSE
goto sqmnt
REM  for SQSET (setting) squish msg areas *
:sqs
cls
SQSet C:\FIDO\Msg\FIDOYSOP
SQSet C:\FIDO\Msg\NEW.AREA
echo.
echo SQSet operation(s) complete. Please run SQPack
PAUSE
goto sqmnt

:dos
exit
