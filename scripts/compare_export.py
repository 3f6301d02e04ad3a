# The peer of "orrimap-cli export --region all --raw --column": one line per point, one
# 15-character field per record (" d.dddddE+dddd" right-aligned), lines ending CR LF. Values
# are measured from the minimum, as the export does with "force min. to 0".
import sys

import numpy as np

path, out = sys.argv[1], sys.argv[2]
values = np.fromfile(path, dtype=">f4", count=900 * 256, offset=128).astype(np.float64)
values -= values.min()
text = np.char.mod("%.5E", values.reshape(900, 256).T)
# Python writes two exponent digits; the file has four.
text = np.char.replace(np.char.replace(text, "E+", "E+00"), "E-", "E-00")
np.savetxt(out, text, fmt="%15s", delimiter="", newline="\r\n")
