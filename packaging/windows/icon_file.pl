#!/usr/bin/perl
# The Windows icon (.ico) of the game, its installer and uninstaller, made from the window's
# icon (data/icon.bmp, the 16x16 design drawn at twice its size by the data generator): every
# size asked for, a whole multiple of 16, the design's pixels as blocks, in the classic DIB
# form (32 bits, opaque, an empty mask) that every Windows and NSIS reads.
#
#   perl icon_file.pl ICON.bmp OUT.ico SIZE...
use strict;
use warnings;

my ($bmp_path, $ico_path, @sizes) = @ARGV;
die "usage: icon_file.pl ICON.bmp OUT.ico SIZE...\n" unless defined $ico_path && @sizes;
open(my $in, '<:raw', $bmp_path) or die "icon_file.pl: cannot read $bmp_path: $!\n";
my $bmp = do { local $/; <$in> };
close $in;

# The data generator's BMP: 32x32, 24 bits, bottom-up rows, no compression, no padding.
my ($magic, $offset) = unpack('a2 x8 V', $bmp);
my ($width, $height, $planes, $bits, $compression) = unpack('x18 l< l< v v V', $bmp);
die "icon_file.pl: $bmp_path is not the 32x32 24-bit BMP the data generator writes\n"
  unless $magic eq 'BM' && $width == 32 && $height == 32 && $planes == 1 && $bits == 24 && $compression == 0
  && length($bmp) >= $offset + 32 * 32 * 3;
my $base = 16;
# The design's pixels, bottom row first, as 0xAARRGGBB; each must be a whole 2x2 block of the
# BMP, or the sizes below would not be the design.
my @design;
for my $y (0 .. $base - 1) {
  for my $x (0 .. $base - 1) {
    my @block = map {
      my ($dx, $dy) = ($_ % 2, int($_ / 2));
      substr($bmp, $offset + ((2 * $y + $dy) * 32 + 2 * $x + $dx) * 3, 3)
    } 0 .. 3;
    die "icon_file.pl: $bmp_path is not a 16x16 design drawn twice its size (pixel $x,$y)\n"
      if grep { $_ ne $block[0] } @block;
    my ($b, $g, $r) = unpack('C3', $block[0]);
    push @design, 0xff000000 | ($r << 16) | ($g << 8) | $b;
  }
}

my @images;
for my $size (@sizes) {
  die "icon_file.pl: size $size is not a multiple of $base from $base to 256\n"
    unless $size =~ /^\d+$/ && $size % $base == 0 && $size >= $base && $size <= 256;
  my $factor = $size / $base;
  # BITMAPINFOHEADER: the height counts the picture and its mask.
  my $image = pack('V l< l< v v V V l< l< V V', 40, $size, 2 * $size, 1, 32, 0, 0, 0, 0, 0, 0);
  for my $y (0 .. $base - 1) {
    my $row = join('', map { pack('V', $design[$y * $base + $_]) x $factor } 0 .. $base - 1);
    $image .= $row x $factor;
  }
  # The mask, one bit a pixel, rows of whole 32-bit words: all clear, every pixel shown.
  $image .= "\0" x ($size * int(($size + 31) / 32) * 4);
  push @images, [$size, $image];
}

# ICONDIR, then one ICONDIRENTRY an image (256 is written 0), then the images.
my $ico = pack('v v v', 0, 1, scalar @images);
my $at = 6 + 16 * @images;
for my $entry (@images) {
  my ($size, $image) = @$entry;
  $ico .= pack('C C C C v v V V', $size % 256, $size % 256, 0, 0, 1, 32, length($image), $at);
  $at += length($image);
}
$ico .= $_->[1] for @images;
open(my $out, '>:raw', "$ico_path.new") or die "icon_file.pl: cannot write $ico_path.new: $!\n";
print $out $ico or die "icon_file.pl: cannot write $ico_path.new: $!\n";
close $out or die "icon_file.pl: cannot write $ico_path.new: $!\n";
rename("$ico_path.new", $ico_path) or die "icon_file.pl: cannot rename $ico_path.new to $ico_path: $!\n";
