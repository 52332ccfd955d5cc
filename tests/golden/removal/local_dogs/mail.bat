@echo off
REM packs C:\MAIL\MSG\LOCAL by hand
SQPack  C:\MAIL\MSG\LOCAL
:toss
squish in out squash
:SQP
cls
SQPack  C:\MAIL\MSG\BAD
SQPack  C:\MAIL\MSG\LOCAL2
PAUSE
goto sqmnt
:sqi
cls
SQInfo C:\MAIL\MSG\LOCAL2 -q
goto sqmnt

:dos
exit
