// Every program of the WebAssembly build under Node.js: this runs before the loader that emscripten
// writes, on the Module object it then uses. The loader fetches its WebAssembly wherever a fetch
// function exists, and Node.js's fetch takes no file path: without one the loader reads the file from
// the disk, as it reads standard input.
if (typeof process === 'object' && process.versions && process.versions.node && typeof importScripts !== 'function') {
  const nodeFetch = globalThis.fetch;
  delete globalThis.fetch;
  Module.onRuntimeInitialized = () => {
    if (nodeFetch) globalThis.fetch = nodeFetch;
  };
}
