// The engine's WebAssembly as a Web Worker, and as a Node.js program. This runs before the loader that
// emscripten writes, on the Module object it then uses.
//
// In a Web Worker each message posted to it is a line of input (text with several lines is split), and
// each line the engine writes comes back as one message. The engine reads nothing while it thinks, as
// on a console: lines posted meanwhile wait, in order, until its move is out. A page that must cut a
// search short ends the worker and starts another. After "quit" the worker closes.
//
// Under Node.js, "node kelvo.js" is the console engine on standard input and output, with its files
// in its working folder, and "node kelvo.js bench" the search bench: main runs as in the native program.

if (typeof importScripts === 'function') {
  const waiting = [];
  let started = false;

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
  Module.print = (line) => postMessage(line);
  Module.onRuntimeInitialized = () => {
    Module._WorkerStartUp();
    started = true;
    serve();
  };
  onmessage = (event) => {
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
