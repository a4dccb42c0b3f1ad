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

// One run of the lab's command line in a fresh instance, on the listing as
// the file /listing: its exit code, standard output and error, and the text
// of the file `output` it wrote (null when it wrote none).
const runLab = async (listing, args, output) => {
  const out = [];
  const err = [];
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
  const exitCode = lab.callMain(args);
  const wrote = output && exitCode === 0 && lab.FS.analyzePath(output).exists;
  return { exitCode, out, err, file: wrote ? lab.FS.readFile(output, { encoding: 'utf8' }) : null };
};

// {id, listing, detail, runs} -> {id, exitCode, out, err, errorMap}: the
// standard output and error of compare as the lab wrote them, and the SVG of
// `render --error-map --all` for the same listing (null if it failed).
onmessage = async ({ data: { id, listing, detail, runs } }) => {
  const text = (lines) => lines.map((line) => line + '\n').join('');
  let answer;
  try {
    const compared = await runLab(listing, ['compare', '/listing', '--format', 'json', '--detail', detail,
                                            '--runs', String(runs)]);
    const mapped = compared.exitCode === 0
      ? await runLab(listing, ['render', '/listing', '--error-map', '--all', '-o', '/error-map.svg'], '/error-map.svg')
      : { file: null };
    answer = { exitCode: compared.exitCode, out: text(compared.out), err: text(compared.err), errorMap: mapped.file };
  } catch (error) {
    // The lab could not be loaded, or stopped short (out of memory): the
    // next run loads it again.
    compiled = null;
    answer = { exitCode: -1, out: '', err: 'The lab could not run: ' + error + '\n', errorMap: null };
  }
  postMessage({ id, ...answer });
};
