# JPEG -> PNG, sizes kept: every *.jpg of the current folder into the folder given.
import sys
from pathlib import Path
from PIL import Image

dest = Path(sys.argv[1])
for f in sorted(Path(".").glob("*.jpg")):
    with Image.open(f) as im:
        im.save(dest / (f.stem + ".png"))
