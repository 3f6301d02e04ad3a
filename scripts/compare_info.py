# The peer of "orrimap-cli info": reads the first 900 x 256 big-endian values after the
# 128-byte header and prints the minimum, the maximum and the second-lowest value (the
# smallest value greater than the minimum).
import sys

import numpy as np

values = np.fromfile(sys.argv[1], dtype=">f4", count=900 * 256, offset=128)
lowest = values.min()
print(lowest, values.max(), values[values > lowest].min())
