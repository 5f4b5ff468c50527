# Lists the keys of one tag of an index file (.ndx, .ntx or .mdx), read
# with Perl XBase: one line per key, "key|record". Arguments: the index
# file, the key type (C, N or D) and, for a multiple index file, the tag.
# Number and date keys are printed with four decimals. Perl XBase hands
# the keys of multiple index files over as stored: numbers in their 12-byte
# decimal form, dates as little-endian doubles; those are decoded here.
use strict;
use warnings;
use XBase::Index;
binmode STDOUT;
my ($file, $type, $tag) = @ARGV;
my %opts = ('type' => $type);
$opts{'tag'} = $tag if defined $tag;
my $idx = XBase::Index->new($file, %opts) or die XBase::Index->errstr;
$idx->prepare_select;
my $raw = $file =~ /\.mdx$/i;
sub decimal {
    my @b = unpack('C*', shift);
    my $n = ($b[1] & 0x7F) >> 3;
    return 0 if $n == 0;
    my $digits = join '', map { sprintf('%02x', $b[2 + $_]) } 0 .. $n - 1;
    my $v = ('0.' . $digits . 'e' . ($b[0] - 52)) + 0;
    return ($b[1] & 0x80) ? -$v : $v;
}
while (my ($key, $rec) = $idx->fetch) {
    if ($raw && $type eq 'N') { $key = decimal($key) }
    elsif ($raw && $type eq 'D') { $key = unpack('d<', $key) }
    if ($type eq 'N' || $type eq 'D') { $key = sprintf('%.4f', $key) }
    else { $key =~ s/ +$//; }
    print "$key|$rec\n";
}
