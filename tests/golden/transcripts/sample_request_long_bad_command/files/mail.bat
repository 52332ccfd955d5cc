@echo off
REM  MAIL.BAT  -  mail session and message base upkeep for 2:2448/44.7
REM  The lines from :sqp up to :dos are written by ORFZELK from SQUISH.CFG;
REM  make your own changes above :sqp or below :dos.
C:
CD \FIDO
:menu
cls
echo.
echo          Kessler's Point  2:2448/44.7  -  boss node 2:2448/44
echo.
echo          1  Poll the boss node
echo          2  Toss and scan mail
echo          3  Read and write mail
echo          4  Message base maintenance
echo          5  Leave to DOS
echo.
CHOOZY 11 22 33 44 55
if errorlevel 5 goto dos
if errorlevel 4 goto sqmnt
if errorlevel 3 goto edit
if errorlevel 2 goto toss
if errorlevel 1 goto poll
goto menu
:poll
BT POLL 2:2448/44
:toss
SQUISH IN OUT SQUASH -cSQUISH.CFG
if not exist C:\FIDO\Msg\Bad.Sqd goto menu
REM  homeless messages: let ORFZELK add their areas, toss again on request
ORFZELK
if errorlevel 1 goto toss
goto menu
:edit
MSGED
SQUISH OUT SQUASH -cSQUISH.CFG
goto menu
:sqmnt
cls
echo.
echo          Message base maintenance
echo.
echo          P  Pack all areas                SQPack
echo          I  Area information              SQInfo
echo          F  Fix all areas                 SQFix
echo          R  Rebuild the indexes           SQReidx
echo          S  Apply the area settings       SQSet
echo          L  List areas and their limits   ORFZELK -l
echo          T  Set message limits            ORFZELK -s
echo          A  Add areas by name             ORFZELK -a
echo          X  Remove areas                  ORFZELK -x
echo          M  Back to the main menu
echo.
CHOOZY P1 I2 F3 R4 S5 L6 T7 A8 X9 M10
if errorlevel 10 goto menu
if errorlevel 9 goto zremove
if errorlevel 8 goto zadd
if errorlevel 7 goto ztrim
if errorlevel 6 goto zlist
if errorlevel 5 goto sqs
if errorlevel 4 goto sqr
if errorlevel 3 goto sqf
if errorlevel 2 goto sqi
if errorlevel 1 goto sqp
goto sqmnt
:zlist
ORFZELK -l
goto sqmnt
:ztrim
ORFZELK -s
goto sqmnt
:zadd
ORFZELK -a
goto sqmnt
:zremove
ORFZELK -x
goto sqmnt
REM  for SQPack (packing) all message areas *
:sqp
cls
SQPack  C:\FIDO\Msg\FIDOYSOP
SQPack  C:\FIDO\Msg\FIDO.GER
SQPack  C:\FIDO\Msg\R24_YSOP
SQPack  C:\FIDO\Msg\N244ALLG
SQPack  C:\FIDO\Msg\N244INFO
SQPack  C:\FIDO\Msg\SQUISH
SQPack  C:\FIDO\Msg\MSGED
SQPack  C:\FIDO\Msg\DOS.GER
SQPack  C:\FIDO\Msg\MODE_GER
SQPack  C:\FIDO\Msg\FILEFIND
PAUSE
goto sqmnt
REM  for SQInfo (structural information) on all message areas *
:sqi
cls
SQInfo C:\FIDO\Msg\FIDOYSOP -q
SQInfo C:\FIDO\Msg\FIDO.GER -q
SQInfo C:\FIDO\Msg\R24_YSOP -q
SQInfo C:\FIDO\Msg\N244ALLG -q
SQInfo C:\FIDO\Msg\N244INFO -q
SQInfo C:\FIDO\Msg\SQUISH -q
SQInfo C:\FIDO\Msg\MSGED -q
SQInfo C:\FIDO\Msg\DOS.GER -q
SQInfo C:\FIDO\Msg\MODE_GER -q
SQInfo C:\FIDO\Msg\FILEFIND -q
PAUSE
goto sqmnt
REM  for SQFix (fixing) all message areas * lastread pointer will be lost!
:sqf
cls
SQFix C:\FIDO\Msg\FIDOYSOP
SQFix C:\FIDO\Msg\FIDO.GER
SQFix C:\FIDO\Msg\R24_YSOP
SQFix C:\FIDO\Msg\N244ALLG
SQFix C:\FIDO\Msg\N244INFO
SQFix C:\FIDO\Msg\SQUISH
SQFix C:\FIDO\Msg\MSGED
SQFix C:\FIDO\Msg\DOS.GER
SQFix C:\FIDO\Msg\MODE_GER
SQFix C:\FIDO\Msg\FILEFIND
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
SQReidx C:\FIDO\Msg\R24_YSOP
SQReidx C:\FIDO\Msg\N244ALLG
SQReidx C:\FIDO\Msg\N244INFO
SQReidx C:\FIDO\Msg\SQUISH
SQReidx C:\FIDO\Msg\MSGED
SQReidx C:\FIDO\Msg\DOS.GER
SQReidx C:\FIDO\Msg\MODE_GER
SQReidx C:\FIDO\Msg\FILEFIND
PAUSE
goto sqmnt
REM  for SQSET (setting) squish msg areas *
:sqs
cls
SQSet C:\FIDO\Msg\FIDOYSOP
SQSet C:\FIDO\Msg\FIDO.GER
SQSet C:\FIDO\Msg\R24_YSOP
SQSet C:\FIDO\Msg\N244ALLG
SQSet C:\FIDO\Msg\N244INFO
SQSet C:\FIDO\Msg\SQUISH
SQSet C:\FIDO\Msg\MSGED
SQSet C:\FIDO\Msg\DOS.GER
SQSet C:\FIDO\Msg\MODE_GER
SQSet C:\FIDO\Msg\FILEFIND
echo.
echo SQSet operation(s) complete. Please run SQPack
PAUSE
goto sqmnt

:dos
cls
echo.
echo Type MAIL to come back to the mail menu.
:end
