# Every page of every *.tif of the current folder as its own PNG in the folder given.
import sys
from pathlib import Path
from PIL import Image, ImageSequence

dest = Path(sys.argv[1])
for f in sorted(Path(".").glob("*.tif")):
    with Image.open(f) as im:
        for i, page in enumerate(ImageSequence.Iterator(im)):
            page.save(dest / f"{f.stem}_{i}.png")
