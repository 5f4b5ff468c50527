# Lists the keys of one tag of an index file (.ndx, .ntx or .mdx), read
# with Perl XBase: one line per key, "key|record". Arguments: the index
# file, the key type (C, N or D) and, for a multiple index file, the tag.
# Number and date keys are printed with four decimals.
use strict;
use warnings;
use XBase::Index;
binmode STDOUT;
my ($file, $type, $tag) = @ARGV;
my %opts = ('type' => $type);
$opts{'tag'} = $tag if defined $tag;
my $idx = XBase::Index->new($file, %opts) or die XBase::Index->errstr;
$idx->prepare_select;
while (my ($key, $rec) = $idx->fetch) {
    if ($type eq 'N' || $type eq 'D') { $key = sprintf('%.4f', $key) }
    else { $key =~ s/ +$//; }
    print "$key|$rec\n";
}
