#!/usr/bin/perl
# Writes the bad-message base of the sample point, examples/FIDO/Msg/Bad.Sqd:
# five echomail messages that the tosser could not place, for three areas that
# the sample squish.cfg does not define yet.
#
# Layout: a 256-byte base header, then one frame per message: a 28-byte frame
# header, the 238-byte message header, the control information (the kludges,
# each opened by SOH and the whole closed by NUL) and the text with CR line
# ends. All numbers are little-endian. The output is the same on every run, so
# the committed file can be checked against this script:
#
#   perl scripts/make-bad-sqd.pl /tmp/Bad.Sqd && cmp /tmp/Bad.Sqd examples/FIDO/Msg/Bad.Sqd
#
# Before writing, the script scans its own output the way the orphan scanner
# does (SOH, then a 46-byte window that must start with AREA) and dies unless
# every message's AREA kludge is found, so a header byte of value 1 can never
# hide a kludge by accident.
use strict;
use warnings;
use File::Basename qw(dirname);
use File::Path qw(make_path);

my $out = shift @ARGV // dirname(__FILE__) . '/../examples/FIDO/Msg/Bad.Sqd';

my $SOH = "\x01";
my $BOSS = [2, 2448, 44, 7];    # the point itself, as the messages' destination

my @messages = (
    {
        uid => 17, area => 'FIDO.HAM',
        from => 'Dieter Lange', to => 'All', orig => [2, 2448, 210, 0],
        subject => 'Local 2m repeater back on the air',
        date => [1996, 3, 14, 19, 42, 10], arrived => [1996, 3, 15, 3, 31, 4],
        kludges => ['MSGID: 2:2448/210 3147e6a2', 'PID: Msged 2.06'],
        text => [
            'Hello All!', '',
            'The 2m repeater on the Hohe Egge is back on the air since Sunday.',
            'The new antenna works fine; signal reports from Bochum and Witten',
            'are welcome.', '', '73 de Dieter', '',
            '--- Msged 2.06',
            " * Origin: Lange's Shack, Hattingen (2:2448/210)",
        ],
        seenby => 'SEEN-BY: 2448/44 210', path => 'PATH: 2448/210 44',
    },
    {
        uid => 18, area => 'R50.SYSOP',
        from => 'Sergej Wolkow', to => 'All', orig => [2, 5020, 181, 0],
        subject => 'Nodelist segment arrives late',
        date => [1996, 3, 13, 22, 5, 48], arrived => [1996, 3, 15, 3, 31, 6],
        kludges => ['MSGID: 2:5020/181 31468d17', 'TID: SQUISH 1.11'],
        text => [
            'Hi All,', '',
            'does anybody else get the region segment two days late since the',
            'link change at our hub? The diff arrives before the list itself.', '',
            'Sergej', '',
            '---',
            ' * Origin: Wolkow Station, Moscow (2:5020/181)',
        ],
        seenby => 'SEEN-BY: 2448/44 5020/181', path => 'PATH: 5020/181 2448/44',
    },
    {
        uid => 19, area => 'PASCAL',
        from => 'Frank Hoffmann', to => 'All', orig => [2, 2448, 305, 0],
        subject => 'Strings longer than 255 chars',
        date => [1996, 3, 14, 21, 17, 2], arrived => [1996, 3, 15, 3, 31, 7],
        kludges => ['MSGID: 2:2448/305 3147fd11', 'PID: Msged 2.06'],
        text => [
            'Hello All,', '',
            'how do you keep a text line longer than 255 characters? A PChar',
            'on the heap works, but every string routine has to be rewritten.', '',
            'Frank', '',
            '--- Msged 2.06',
            ' * Origin: Hoffmann BBS, Witten (2:2448/305)',
        ],
        seenby => 'SEEN-BY: 2448/44 305', path => 'PATH: 2448/305 44',
    },
    {
        uid => 20, area => 'FIDO.HAM',
        from => 'Klaus Peters', to => 'Dieter Lange', orig => [2, 2448, 44, 1],
        subject => 'Re: Local 2m repeater back on the air',
        date => [1996, 3, 15, 0, 12, 36], arrived => [1996, 3, 15, 3, 31, 9],
        kludges => ['MSGID: 2:2448/44.1 31480a3c', 'REPLY: 2:2448/210 3147e6a2',
                    'PID: Msged 2.06'],
        text => [
            'Hello Dieter!', '',
            ' DL> The new antenna works fine; signal reports from Bochum and',
            ' DL> Witten are welcome.', '',
            'Loud and clear here in Bochum-Linden, even with the handheld.', '',
            'Klaus', '',
            '--- Msged 2.06',
            ' * Origin: Point Peters, Bochum (2:2448/44.1)',
        ],
        seenby => 'SEEN-BY: 2448/44', path => 'PATH: 2448/44',
    },
    {
        # Written by a system that does not upper-case area tags: the scanner
        # must see it as the area of the third message.
        uid => 21, area => 'pascal',
        from => 'Jan de Vries', to => 'Frank Hoffmann', orig => [2, 280, 1207, 0],
        subject => 'Re: Strings longer than 255 chars',
        date => [1996, 3, 15, 1, 40, 20], arrived => [1996, 3, 15, 3, 31, 11],
        kludges => ['MSGID: 2:280/1207 31481ea9', 'REPLY: 2:2448/305 3147fd11'],
        text => [
            'Hello Frank,', '',
            'keep the line as a linked list of 255-character pieces; the',
            'routines then work on one piece at a time.', '',
            'Jan', '',
            '---',
            ' * Origin: De Vries Online, Utrecht (2:280/1207)',
        ],
        seenby => 'SEEN-BY: 280/1207 2448/44', path => 'PATH: 280/1207 2448/44',
    },
);

# DOS date and time, as the message headers store them.
sub stamp {
    my ($y, $mo, $d, $h, $mi, $s) = @_;
    my $date = (($y - 1980) << 9) | ($mo << 5) | $d;
    my $time = ($h << 11) | ($mi << 5) | int($s / 2);
    return pack('v v', $date, $time);
}

sub ftsc_date {
    my ($y, $mo, $d, $h, $mi, $s) = @_;
    my @mon = qw(Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec);
    return sprintf('%02d %s %02d  %02d:%02d:%02d', $d, $mon[$mo - 1], $y % 100, $h, $mi, $s);
}

sub fixed {
    my ($text, $size) = @_;
    die "'$text' does not fit $size bytes\n" if length($text) >= $size;
    return pack("a$size", $text);
}

my $BASE_HEADER = 256;
my $FRAME_HEADER = 28;
my $MSG_HEADER = 238;

# Message header, control information and text of every message.
my @bodies;
for my $m (@messages) {
    my $ctrl = join('', map { $SOH . $_ } ("AREA:$m->{area}", @{ $m->{kludges} })) . "\x00";
    my $text = join("\r", @{ $m->{text} }, $m->{seenby}) . "\r" . $SOH . $m->{path} . "\r\x00";
    my $header = pack('V', 0)                           # attributes
        . fixed($m->{from}, 36) . fixed($m->{to}, 36) . fixed($m->{subject}, 72)
        . pack('v4', @{ $m->{orig} }) . pack('v4', @$BOSS)
        . stamp(@{ $m->{date} }) . stamp(@{ $m->{arrived} })
        . pack('v', 0)                                  # UTC offset
        . pack('V', 0) . pack('V9', (0) x 9)            # reply links
        . pack('V', $m->{uid})
        . fixed(ftsc_date(@{ $m->{date} }), 20);
    die "message header is not $MSG_HEADER bytes\n" unless length($header) == $MSG_HEADER;
    push @bodies, { header => $header, ctrl => $ctrl, text => $text };
}

# Frame offsets: the frames follow one another without free space.
my @offsets;
my $at = $BASE_HEADER;
for my $b (@bodies) {
    push @offsets, $at;
    $b->{length} = $MSG_HEADER + length($b->{ctrl}) + length($b->{text});
    $at += $FRAME_HEADER + $b->{length};
}
my $end = $at;

my $data = pack('v v V V V V V', $BASE_HEADER, 0, scalar(@messages), scalar(@messages), 0, 0,
                $messages[-1]{uid} + 1)
    . fixed('C:\FIDO\Msg\Bad', 80)
    . pack('V5', $offsets[0], $offsets[-1], 0, 0, $end)
    . pack('V v v', 0, 0, $FRAME_HEADER)                # no message limit, no age limit
    . ("\x00" x 124);
die "base header is not $BASE_HEADER bytes\n" unless length($data) == $BASE_HEADER;

for my $i (0 .. $#bodies) {
    my $b = $bodies[$i];
    my $next = $i < $#bodies ? $offsets[$i + 1] : 0;
    my $prev = $i > 0 ? $offsets[$i - 1] : 0;
    $data .= pack('V6 v v', 0xAFAE4453, $next, $prev, $b->{length}, $b->{length},
                  length($b->{ctrl}), 0, 0)
        . $b->{header} . $b->{ctrl} . $b->{text};
}
die "frames do not end at $end\n" unless length($data) == $end;

# Self-check: scan the result as the orphan scanner does.
my @found;
for (my $i = 0; $i < length($data); $i++) {
    next unless substr($data, $i, 1) eq $SOH;
    my $window = substr($data, $i + 1, 45);
    $i += 46;
    next unless uc(substr($window, 0, 4)) eq 'AREA';
    my $name = substr($window, 5);
    $name =~ s/\x00.*//s;
    $name =~ s/\x01.*//s;
    push @found, $name;
}
my @expected = map { $_->{area} } @messages;
die "scan finds (@found), expected (@expected)\n" unless "@found" eq "@expected";

make_path(dirname($out));
open(my $fh, '>:raw', $out) or die "cannot write $out: $!\n";
print $fh $data;
close($fh) or die "cannot write $out: $!\n";
printf "%s: %d bytes, %d messages for the areas %s\n", $out, length($data), scalar(@messages),
    join(' ', @expected);
