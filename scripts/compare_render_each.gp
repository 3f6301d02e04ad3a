# The peer of "orrimap-cli render FILE... -o FOLDER": one gnuplot process drawing each file's heat
# map as scripts/compare_render.gp draws one, into OUTDIR/<name without .tl>.png.
# Call with: gnuplot -e "files='a.tl b.tl ...'; outdir='DIR'; script='scripts/compare_render.gp'" THIS
do for [i = 1:words(files)] {
  file = word(files, i)
  out = outdir . '/' . file[1:strlen(file) - 3] . '.png'
  load script
}
