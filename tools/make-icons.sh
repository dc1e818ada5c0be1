#!/usr/bin/env bash
# Draws the program's own command icons and palette previews (ImageMagick).
set -euo pipefail
cd "$(dirname "$0")/../resources"
ico() { # name size draw-commands...
  local name=$1 size=$2; shift 2
  convert -size ${size}x${size} xc:white -strokewidth 1 "$@" "BMP3:ico/$name"
}
for s in 16 32; do
  k=$((s/16))
  ico n$s.bmp $s -fill white -stroke '#2a5caa' -draw "polygon $((3*k)),$((1*k)) $((10*k)),$((1*k)) $((13*k)),$((4*k)) $((13*k)),$((15*k)) $((3*k)),$((15*k))" -draw "line $((10*k)),$((1*k)) $((10*k)),$((4*k))"
  ico o$s.bmp $s -fill '#f2c14e' -stroke '#a07010' -draw "rectangle $((1*k)),$((4*k)) $((14*k)),$((14*k))" -fill '#ffd86b' -draw "polygon $((1*k)),$((14*k)) $((4*k)),$((7*k)) $((15*k)),$((7*k)) $((12*k)),$((14*k))"
  ico s$s.bmp $s -fill '#3b6fd1' -stroke '#1b3f81' -draw "rectangle $((2*k)),$((2*k)) $((14*k)),$((14*k))" -fill white -draw "rectangle $((4*k)),$((2*k)) $((11*k)),$((6*k))" -fill '#dddddd' -draw "rectangle $((4*k)),$((9*k)) $((12*k)),$((14*k))"
done
ico saveas.bmp 32 -fill '#3b6fd1' -stroke '#1b3f81' -draw "rectangle 4,4 26,26" -fill white -draw "rectangle 8,4 20,12" -stroke '#d04020' -strokewidth 3 -draw "line 18,28 29,17"
ico sc32.bmp 32 -fill none -stroke '#444444' -draw "rectangle 4,4 28,28" -draw "line 4,16 28,16" -draw "line 16,4 16,28"
ico zo32.bmp 32 -fill none -stroke '#444444' -strokewidth 2 -draw "circle 13,13 13,4" -draw "line 20,20 29,29" -draw "line 9,13 17,13"
ico zi32.bmp 32 -fill none -stroke '#444444' -strokewidth 2 -draw "circle 13,13 13,4" -draw "line 20,20 29,29" -draw "line 9,13 17,13" -draw "line 13,9 13,17"
ico pr32.bmp 32 -fill '#cccccc' -stroke '#333333' -draw "rectangle 3,12 29,24" -fill white -draw "rectangle 8,3 24,12" -draw "rectangle 8,20 24,30"
dots=(); for x in 5 12 19 26; do for y in 5 12 19 26; do dots+=(-draw "circle $x,$y $((x+1)),$y"); done; done
ico fa.bmp 32 -fill '#2a7a47' -stroke none "${dots[@]}"
ico la33.bmp 32 -fill '#e8f6ec' -stroke '#2a7a47' -strokewidth 2 -draw "roundrectangle 3,7 29,25 6,6" -stroke '#333333' -strokewidth 1 -draw "line 8,13 24,13" -draw "line 8,18 20,18"
# The window icon: a cyan hub with spokes to five smaller circles.
convert -size 32x32 xc:none -stroke '#137a8a' -strokewidth 2 \
  -draw "line 16,16 16,4" -draw "line 16,16 27,12" -draw "line 16,16 23,27" -draw "line 16,16 9,27" -draw "line 16,16 5,12" \
  -fill '#27c4d8' -draw "circle 16,16 16,10" -fill '#9be7f0' \
  -draw "circle 16,4 16,1" -draw "circle 27,12 27,9" -draw "circle 23,27 23,24" -draw "circle 9,27 9,24" -draw "circle 5,12 5,9" ico/app32.png
# Palette previews: a small view of the main window in each palette's colours (canvas, pane, accent).
preview() { # file canvas pane accent
  convert -size 342x183 xc:"$3" \
    -fill '#f4f4f4' -draw "rectangle 0,0 341,28" -fill '#22744a' -draw "rectangle 0,0 341,6" \
    -fill "$3" -stroke '#888888' -draw "rectangle 2,32 58,180" -draw "rectangle 62,128 250,180" -draw "rectangle 254,32 339,180" \
    -fill white -draw "rectangle 62,32 250,124" \
    -fill "$2" -stroke '#555555' -draw "roundrectangle 96,50 216,106 8,8" \
    -fill "$4" -stroke none -draw "rectangle 66,134 110,146" -draw "rectangle 116,134 160,146" \
    "pic/$1"
}
preview verde.jpg '#80ff80' '#c0ffc0' '#80ff80'
preview amarillo.bmp '#c0c000' '#ffffc0' '#ffff80'
preview rosa.bmp '#ff80ff' '#ffc0ff' '#ff80ff'
preview blanco.bmp '#c0c0c0' '#ffffff' '#e0e0e0'
preview azul.bmp '#8080ff' '#c0c0ff' '#8080ff'
preview rojo1.bmp '#ff8080' '#ffc0c0' '#ff8080'
