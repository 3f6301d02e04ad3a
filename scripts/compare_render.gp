# The peer of "orrimap-cli render": the same 900 x 256 heat map with its colour box, 1600 x 1000.
# Call with: gnuplot -e "file='IN'; out='OUT'" scripts/compare_render.gp
set terminal pngcairo size 1600,1000
set output out
set title "Intensity Map of Spectrums"
set xlabel "Frequency"
set colorbox
set autoscale xfix
set autoscale yfix
plot file binary skip=128 array=(256,900) format="%float32" endian=big with image notitle
