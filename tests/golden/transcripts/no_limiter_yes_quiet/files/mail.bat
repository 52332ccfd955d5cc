@echo off
:sqp
SQPack  C:\FIDO\Msg\FIDOYSOP
SQPack  C:\FIDO\Msg\FIDO.GER
PAUSE
goto sqmnt
:sqi
SQInfo C:\FIDO\Msg\FIDOYSOP -q
SQInfo C:\FIDO\Msg\FIDO.GER -q
PAUSE
goto sqmnt
:sqf
SQFix C:\FIDO\Msg\FIDOYSOP
SQFix C:\FIDO\Msg\FIDO.GER
PAUSE
goto sqmnt
:sqr
SQReidx C:\FIDO\Msg\FIDOYSOP
SQReidx C:\FIDO\Msg\FIDO.GER
PAUSE
goto sqmnt
:sqs
SQSet C:\FIDO\Msg\FIDOYSOP
SQSet C:\FIDO\Msg\FIDO.GER
PAUSE
goto sqmnt
:dos
exit
