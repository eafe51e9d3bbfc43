# Every *.jpg of the current folder into a 640x480 box, proportions kept, saved as the format
# given (jpg with quality 75, or png) into the folder given.
import sys
from pathlib import Path
from PIL import Image

dest, fmt = Path(sys.argv[1]), sys.argv[2]
for f in sorted(Path(".").glob("*.jpg")):
    with Image.open(f) as im:
        im.thumbnail((640, 480), Image.Resampling.LANCZOS)
        if fmt == "jpg":
            im.save(dest / (f.stem + ".jpg"), quality=75)
        else:
            im.save(dest / (f.stem + "." + fmt))
