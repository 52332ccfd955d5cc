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
SQPack  C:\FIDO\Msg\FIDOYSOP
SQPack  C:\FIDO\Msg\NEW.AREA
PAUSE
goto sqmnt
:sqi
SQInfo C:\FIDO\Msg\FIDOYSOP -q
SQInfo C:\FIDO\Msg\NEW.AREA -q
PAUSE
goto sqmnt
:sqf
SQFix C:\FIDO\Msg\FIDOYSOP
SQFix C:\FIDO\Msg\NEW.AREA
PAUSE
goto sqmnt
:sqr
SQReidx C:\FIDO\Msg\FIDOYSOP
SQReidx C:\FIDO\Msg\NEW.AREA
PAUSE
goto sqmnt
:sqs
SQSet C:\FIDO\Msg\FIDOYSOP
SQSet C:\FIDO\Msg\NEW.AREA
PAUSE
goto sqmnt
:dos
exit
