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
  showProgress(lab);
  const exitCode = lab.callMain(args);
  const wrote = output && exitCode === 0 && lab.FS.analyzePath(output).exists;
  return { exitCode, out, err, file: wrote ? lab.FS.readFile(output, { encoding: 'utf8' }) : null };
};

// The lab shows its progress on a terminal, which its standard error is
// here: each step ("compare 3/27 ...", after a carriage return and an erase)
// goes to the page as {progress} while the lab runs.
const showProgress = (lab) => {
  const stderr = lab.FS.getStream(2);
  const write = stderr.stream_ops.write;
  const decoder = new TextDecoder();
  let text = '';
  let shown = '';
  stderr.stream_ops = {
    ...stderr.stream_ops,
    write(stream, buffer, offset, length, position) {
      text = (text + decoder.decode(buffer.subarray(offset, offset + length))).slice(-400);
      const step = text.split('\r\x1b[K').pop();
      if (step !== shown && /^\S+ \d+\/\d+/.test(step)) postMessage({ progress: (shown = step) });
      return write(stream, buffer, offset, length, position);
    },
  };
};

// The step of the clock the lab times with (performance.now in this
// worker), in microseconds: the smallest of a few ticks. Browsers coarsen
// it, so that a run shorter than a step may read as no time at all.
const clockStepUs = () => {
  let smallest = Infinity;
  for (let ticks = 0, end = performance.now() + 50; ticks < 10 && performance.now() < end; ++ticks) {
    const from = performance.now();
    let to = from;
    while (to === from) to = performance.now();
    smallest = Math.min(smallest, to - from);
  }
  return smallest * 1000;
};

// {id, listing, detail, runs} -> {id, exitCode, out, err, errorMap, clockStepUs}: the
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
    answer = { exitCode: compared.exitCode, out: text(compared.out), err: text(compared.err), errorMap: mapped.file,
               clockStepUs: clockStepUs() };
  } catch (error) {
    // The lab could not be loaded, or stopped short (out of memory): the
    // next run loads it again.
    compiled = null;
    answer = { exitCode: -1, out: '', err: 'The lab could not run: ' + error + '\n', errorMap: null };
  }
  postMessage({ id, ...answer });
};
