# shellcheck shell=bash
# Shared parts of the benchmark scripts: finding the program and hyperfine, the scratch
# directory, and the files of a large point. Sourced, not run.
#
#   bench_binary PATH              the program at PATH as an absolute path, or a hint and exit
#   bench_need_hyperfine           hyperfine, or a hint and exit
#   bench_work                     a scratch directory under BENCH_DIR (or the temporary
#                                  directory) in $work, removed on exit
#   bench_vor_cfg DIR              DIR/Vor.Cfg of a point at C:\FIDO whose boss is 2:2448/41
#   bench_squish_cfg N WIDTH [toss]     squish.cfg of N areas FIDO.ECHO.<i>, i WIDTH digits wide,
#                                  with TossBadMsgs when "toss" is given; on standard output
#   bench_msged_cfg N WIDTH        the msged.cfg of the same areas
#   bench_mail_bat N WIDTH [CALL] [bare]  the mail.bat of the same areas; CALL is the line that
#                                  calls the program in the toss loop (none without it); "bare"
#                                  gives a maintenance region that lists no area

bench_binary() {
    local binary=$1
    if [ ! -x "$binary" ]; then
        echo "no program at $binary: build it first (cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release && cmake --build build)" >&2
        exit 1
    fi
    echo "$(cd "$(dirname "$binary")" && pwd)/$(basename "$binary")"
}

bench_need_hyperfine() {
    if ! command -v hyperfine >/dev/null; then
        echo "hyperfine is needed: apt-get install -y hyperfine" >&2
        exit 1
    fi
}

bench_work() {
    work=$(mktemp -d "${BENCH_DIR:-${TMPDIR:-/tmp}}/orfzelk-bench-XXXXXX")
    trap 'rm -rf "$work"' EXIT
}

bench_vor_cfg() {
    awk 'BEGIN {
        for (i = 1; i <= 48; i++) {
            if (i == 17) print "C:\\FIDO\r"
            else if (i == 25) print "2:2448/41\r"
            else if (i == 47) print "DOS\r"
            else printf "Setting %d\r\n", i
        }
    }' >"$1/Vor.Cfg"
}

bench_squish_cfg() {
    awk -v n="$1" -v w="$2" -v toss="${3:-}" 'BEGIN {
        print "; Squish configuration of point 2:2448/41.7\r"
        print "Address 2:2448/41.7\r"
        if (toss == "toss") print "TossBadMsgs\r"
        print "; VOR MaxMsg -$m200\r"
        for (i = 1; i <= n; i++)
            printf "EchoArea FIDO.ECHO.%0*d  C:\\FIDO\\Msg\\E%0*d  -$m200  2:2448/41\r\n", w, i, w, i
        print "; Routing\r"
        print "Route Hold No-Arc *\r"
    }'
}

bench_msged_cfg() {
    awk -v n="$1" -v w="$2" 'BEGIN {
        print "; Msged configuration\r"
        print "Fido Netmail \"Netmail\" C:\\FIDO\\Netmail\r"
        for (i = 1; i <= n; i++)
            printf "Squish Echo \"Fido echo %0*d\" C:\\FIDO\\Msg\\E%0*d FIDO.ECHO.%0*d\r\n", w, i, w, i, w, i
        print "Editor C:\\BIN\\EDIT.COM\r"
    }'
}

bench_mail_bat() {
    awk -v n="$1" -v w="$2" -v call="${3:-}" -v region="${4:-full}" '
    function each(before, after,    i) {
        if (region == "bare") return
        for (i = 1; i <= n; i++) printf "%sC:\\FIDO\\Msg\\E%0*d%s\r\n", before, w, i, after
    }
    BEGIN {
        print "@echo off\r"; print ":toss\r"; print "squish in out squash link\r"
        if (call != "") { print call "\r"; print "if errorlevel 1 goto toss\r"; print "goto end\r" }
        print ":sqp\r"; print "cls\r"; each("SQPack  ", ""); print "PAUSE\r"; print "goto sqmnt\r"
        print ":sqi\r"; print "cls\r"; each("SQInfo ", " -q"); print "PAUSE\r"; print "goto sqmnt\r"
        print ":sqf\r"; print "cls\r"; each("SQFix ", ""); print "PAUSE\r"; print "goto sqmnt\r"
        print ":sqr\r"; print "cls\r"; each("SQReidx ", ""); print "PAUSE\r"; print "goto sqmnt\r"
        print ":sqs\r"; print "cls\r"; each("SQSet ", ""); print "PAUSE\r"; print "goto sqmnt\r"
        print "\r"; print ":dos\r"; print ":sqmnt\r"; print ":end\r"
    }'
}
