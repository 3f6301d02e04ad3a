# The peer of "orrimap-cli info": for each file named, in one process, reads the first
# 900 x 256 big-endian values after the 128-byte header and prints the minimum, the maximum and
# the second-lowest value (the smallest value greater than the minimum).
import sys

import numpy as np

for name in sys.argv[1:]:
    values = np.fromfile(name, dtype=">f4", count=900 * 256, offset=128)
    lowest = values.min()
    print(lowest, values.max(), values[values > lowest].min())
