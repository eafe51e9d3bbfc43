#pragma once

// Keeps freed image buffers in the process for the next image instead of handing them back to the
// system after every file: a batch allocates and frees buffers of the same few sizes over and over,
// and returning them each time costs page faults on every file.
void tuneAllocatorForImages();
