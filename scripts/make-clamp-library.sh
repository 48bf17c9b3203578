#!/usr/bin/env bash
# Remakes the clamp library conf/clamp/ (after a build; KX_BUILD names another
# build folder than build/): two libraries, each a clamp_type.def (code page
# 936) listing clamps of the five families, a part per clamp (the holder
# seated at the part origin, with the coordinate system the loader deletes,
# made by the test command clamp_library_parts) and its picture (BMP, drawn
# by the renderer). config_clamp.def is kept as it is.
set -euo pipefail
cd "$(dirname "$0")/.."
b=${KX_BUILD:-build}

# library | clamp | catalogue line after the name | holder shape | picture
clamps=(
  "basic|FC25|方槽夹具;25x25;45x45;10;fc25.bmp|square 25 25|fc25.bmp"
  "basic|FC30|方槽夹具;30x30;50x50;10;fc30.bmp|square 30 30|fc30.bmp"
  "basic|FC40|方槽夹具;40x40;60x60;12;fc40.bmp|square 40 40|fc40.bmp"
  "basic|AC20|凹槽夹具;20;60x30;10;ac20.bmp|groove 20 60 30|ac20.bmp"
  "basic|PB100|平板夹具;30;100x60;8;pb100.bmp|plate 100 60|pb100.bmp"
  "basic|UX40|圆形夹具;15;ux40.bmp|round 40|ux40.bmp"
  "basic|TX60|T形夹具;12;tx60.bmp|tee 60 30|tx60.bmp"
  "mini|FC15|方槽夹具;15x15;35x35;8;fc15.bmp|square 15 15|fc15.bmp"
  "mini|AC12|凹槽夹具;12;40x20;8;ac12.bmp|groove 12 40 20|ac12.bmp"
  "mini|PB60|平板夹具;20;60x40;6;pb60.bmp|plate 60 40|pb60.bmp"
  "mini|UX25|圆形夹具;10;ux25.bmp|round 25|ux25.bmp"
  "mini|TX40|T形夹具;10;tx40.bmp|tee 40 20|tx40.bmp"
)

for library in basic mini; do
  rm -rf "conf/clamp/$library"
  mkdir -p "conf/clamp/$library"
  printf '# 夹具目录: 名称; 类别; 各类别的尺寸; Z向备料; 图片\n' >"conf/clamp/$library/clamp_type.utf8"
done
for row in "${clamps[@]}"; do
  IFS='|' read -r library name line shape picture <<<"$row"
  printf '%s;%s\n' "$name" "$line" >>"conf/clamp/$library/clamp_type.utf8"
  KX_CLAMP_SHAPE="$shape" KX_CLAMP_PART="D:\\kx_conf\\clamp\\$library\\$name.prt" \
    KX_CLAMP_PICTURE="D:\\kx_conf\\clamp\\$library\\$picture" \
    "$b/bin/kxrun" --commands "$b/test-commands" --conf "$PWD/conf" clamp_library_parts >/dev/null
done
for library in basic mini; do
  iconv -f UTF-8 -t GBK "conf/clamp/$library/clamp_type.utf8" >"conf/clamp/$library/clamp_type.def"
  rm "conf/clamp/$library/clamp_type.utf8"
done
ls -l conf/clamp/*
