// Every program of the WebAssembly build under Node.js: this runs before the loader that emscripten
// writes, on the Module object it then uses. The loader fetches its WebAssembly wherever a fetch
// function exists, and Node.js's fetch takes no file path: without one the loader reads the file from
// the disk, as it reads standard input.
//
// Standard input and output behave as a console program's: a read waits for input and returns what has
// come (the loader's own reader goes on reading until its buffer is full, so an engine would sit on a
// line its host waits for an answer to), and each line written is out at once. Either may be a pipe in
// non-blocking mode, as another Node.js program hands them on: a read or a write that would wait is
// tried again a few milliseconds later instead of failing.
if (typeof process === 'object' && process.versions && process.versions.node && typeof importScripts !== 'function') {
  const fs = require('fs');
  const pause = new Int32Array(new SharedArrayBuffer(4));
  const retried = (operation) => {
    for (;;) {
      try {
        return operation();
      } catch (error) {
        if (error.code !== 'EAGAIN') throw error;
        Atomics.wait(pause, 0, 0, 5);
      }
    }
  };
  const readInput = (stream, buffer, offset, length) => {
    const bytes = new Uint8Array(buffer.buffer, buffer.byteOffset + offset, length);
    try {
      return retried(() => fs.readSync(0, bytes, 0, length, null));
    } catch (error) {
      if (error.code === 'EOF') return 0;
      throw error;
    }
  };
  Module.print = (line) => {
    const bytes = Buffer.from(line + '\n');
    for (let written = 0; written < bytes.length; )
      written += retried(() => fs.writeSync(1, bytes, written, bytes.length - written));
  };

  const nodeFetch = globalThis.fetch;
  delete globalThis.fetch;
  Module.onRuntimeInitialized = () => {
    if (nodeFetch) globalThis.fetch = nodeFetch;
    // The book builder reads the host's files directly (NODERAWFS), its standard input among them.
    const input = Module.FS && Module.FS.getStream(0);
    if (input) input.stream_ops = Object.assign({}, input.stream_ops, { read: readInput });
  };
}
