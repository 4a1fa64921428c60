// The engine's WebAssembly as a Web Worker, and as a Node.js program. This runs before the loader that
// emscripten writes, on the Module object it then uses.
//
// In a Web Worker each message posted to it is a line of input (text with several lines is split), and
// each line the engine writes comes back as one message. The engine reads nothing while it thinks, as
// on a console: lines posted meanwhile wait, in order, until its move is out. A page that must cut a
// search short ends the worker and starts another. After "quit" the worker closes. The worker's start
// is marked on its performance timeline (kelvo:glue, kelvo:runtime, kelvo:started, kelvo:first-line),
// for tests/web/firstreply.mjs.
//
// A page may compile the engine's WebAssembly itself while the worker starts, and post the compiled
// module to it among its lines: it names such a worker ENGINE_COMPILED_BY_PAGE (web/src/worker.ts).
// Anything else posted that is not text (null: the page's compile failed) leaves the worker to fetch
// the WebAssembly itself.
//
// As a worker (the page's, or the npm package's in another page) the engine keeps smaller hash tables
// under xboard than the default configuration's 32 MB and 4 MB, through the kelvo.cfg it finds in its
// memory: a page may run several engines at once (the game's, the analysis's, those in reserve), each
// with tables of its own.
//
// Under Node.js, "node kelvo.js" is the console engine on standard input and output, with its files
// in its working folder, and "node kelvo.js bench" the search bench: main runs as in the native program.

if (typeof importScripts === 'function') {
  performance.mark('kelvo:glue');
  const PAGE_CONFIG = [
    'HashSize=131072', ';1 unit=32 bytes. Default=32M, here 4M',
    'PSize=65536', ';1 unit=16 bytes. Default=4M, here 1M',
    'Resign=750', 'EGTB_path=\\', '; Default  (\\) - in engine folder', '',
  ].join('\r\n');
  const ENGINE_COMPILED_BY_PAGE = 'kelvo-compiled-by-page';
  const waiting = [];
  let started = false;
  let spoken = false;
  let takeModule = null;

  if (self.name === ENGINE_COMPILED_BY_PAGE) {
    const posted = new Promise((resolve) => {
      takeModule = resolve;
    });
    Module.instantiateWasm = (imports, receive) => {
      posted
        .then((module) => module instanceof WebAssembly.Module
          ? WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module))
          : fetch(new URL('kelvo.wasm', self.location.href))
            .then((response) => response.arrayBuffer())
            .then((bytes) => WebAssembly.instantiate(bytes, imports))
            .then((result) => receive(result.instance, result.module)))
        .catch((error) => setTimeout(() => abort(error))); // an error of the worker, which its page hears of
      return {};
    };
  }

  const serve = () => {
    while (started && waiting.length > 0) {
      const text = Module.allocateUTF8(waiting.shift());
      const goOn = Module._WorkerLine(text);
      Module._free(text);
      if (!goOn) {
        waiting.length = 0;
        close();
      }
    }
  };

  Module.noInitialRun = true;
  Module.preRun = [].concat(Module.preRun || [], () => Module.FS.writeFile('kelvo.cfg', PAGE_CONFIG));
  Module.print = (line) => {
    if (!spoken) performance.mark('kelvo:first-line');
    spoken = true;
    postMessage(line);
  };
  Module.onRuntimeInitialized = () => {
    performance.mark('kelvo:runtime');
    Module._WorkerStartUp();
    performance.mark('kelvo:started');
    started = true;
    serve();
  };
  onmessage = (event) => {
    if (takeModule && typeof event.data !== 'string') {
      takeModule(event.data);
      takeModule = null;
      return;
    }
    for (const line of String(event.data).split(/\r?\n/)) waiting.push(line);
    serve();
  };
} else if (typeof process === 'object' && process.versions && process.versions.node) {
  // As on a console, the engine's files are those of its working folder, and a file named in a command
  // is found where it is: the host's folders are mounted in the engine's own, all but the devices.
  const mountHostFolders = () => {
    if (process.platform === 'win32') return;
    const fs = require('fs');
    const FS = Module.FS;
    for (const name of fs.readdirSync('/')) {
      const folder = '/' + name;
      const entry = fs.statSync(folder, { throwIfNoEntry: false });
      if (['/dev', '/proc', '/sys'].includes(folder) || !entry || !entry.isDirectory()) continue;
      if (!FS.analyzePath(folder).exists) FS.mkdir(folder);
      FS.mount(FS.filesystems.NODEFS, { root: folder }, folder);
    }
    FS.chdir(process.cwd());
  };
  Module.preRun = [].concat(Module.preRun || [], mountHostFolders);
}
