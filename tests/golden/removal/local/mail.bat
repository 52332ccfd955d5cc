@echo off
REM packs C:\MAIL\MSG\LOCAL by hand
SQPack  C:\MAIL\MSG\LOCAL
:toss
squish in out squash
:SQP
cls
SQPack  C:\MAIL\MSG\BAD
SQPack  C:\MAIL\MSG\LOCAL2
SQPack  C:\MAIL\MSG\DOGS
PAUSE
goto sqmnt
:sqi
cls
SQInfo C:\MAIL\MSG\LOCAL2 -q
SQInfo C:\MAIL\MSG\DOGS -q
goto sqmnt

:dos
REM last packed C:\MAIL\MSG\DOGS
exit
