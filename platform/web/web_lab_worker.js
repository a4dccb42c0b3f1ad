// The lab in a worker of the page: ondrel-lab's own command line in
// WebAssembly, run on the listing the page sends as a file of the in-memory
// file system, so that its answer is exactly what `ondrel-lab compare
// --format json` prints for those points. A fresh instance each run (the
// compiled code is kept): nothing of one run reaches the next.
importScripts('ondrel-lab.js');

// Fetched and compiled at the first run, inside its error handling.
let compiled = null;
const compile = () => fetch('ondrel-lab.wasm')
  .then((response) => response.arrayBuffer())
  .then((bytes) => WebAssembly.compile(bytes));

// {id, listing, detail, runs} -> {id, exitCode, out, err}: the standard
// output and error as the lab wrote them.
onmessage = async ({ data: { id, listing, detail, runs } }) => {
  const out = [];
  const err = [];
  const text = (lines) => lines.map((line) => line + '\n').join('');
  let exitCode;
  try {
    compiled = compiled || compile();
    const module = await compiled;
    const lab = await OndrelLab({
      print: (line) => out.push(line),
      printErr: (line) => err.push(line),
      instantiateWasm: (imports, receive) => {
        WebAssembly.instantiate(module, imports).then((instance) => receive(instance));
        return {};
      },
    });
    lab.FS.writeFile('/listing', listing + '\n');
    exitCode = lab.callMain(['compare', '/listing', '--format', 'json', '--detail', detail, '--runs', String(runs)]);
  } catch (error) {
    // The lab could not be loaded, or stopped short (out of memory): the
    // next run loads it again.
    compiled = null;
    exitCode = -1;
    err.push('The lab could not run: ' + error);
  }
  postMessage({ id, exitCode, out: text(out), err: text(err) });
};
