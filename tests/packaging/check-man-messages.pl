#!/usr/bin/perl
# Every message tarnic can print (the texts in its diagnostics header) must
# be explained in each of its manual pages, so that a new message cannot go
# undocumented. printf formats count up to their first conversion; the
# field messages are documented once, with X for the field's name.
# Usage: check-man-messages.pl <diagnostics.h> <page>...
use strict;
use warnings;

my ($header, @pages) = @ARGV;
open(my $h, '<', $header) or die "$header: $!\n";
my @messages;
while (my $line = <$h>) {
    next unless $line =~ /constexpr const char\* k\w+ = (.*);\s*$/;
    my $literal = join '', $1 =~ /"((?:[^"\\]|\\.)*)"/g;
    $literal =~ s/\\x([0-9a-fA-F]{2})/chr(hex($1))/ge;    # Latin-1 bytes
    $literal =~ s/\\n//g;
    $literal =~ s/\\"/"/g;
    $literal =~ s/%.*//s;
    $literal =~ s/"[^"]*"/"X"/ if $literal =~ /^El campo "/;
    push @messages, $literal;
}
die "no messages found in $header\n" unless @messages;

my $failed = 0;
for my $page (@pages) {
    open(my $p, '<:raw', $page) or die "$page: $!\n";
    my $text = do { local $/; <$p> };
    utf8::decode($text) or die "$page is not UTF-8\n";
    $text =~ s/\\\(dq/"/g;
    $text =~ s/\\-/-/g;
    $text =~ s/\\&//g;
    for my $message (@messages) {
        next if index($text, $message) >= 0;
        binmode STDOUT, ':utf8';
        print "FAIL: $page does not explain \"$message\"\n";
        $failed = 1;
    }
}
print scalar(@messages), " messages explained in ", scalar(@pages), " pages\n" unless $failed;
exit $failed;
