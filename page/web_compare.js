// Compare: presses P for the user, as Copy link does, and runs the lab on
// that listing in a worker (web_lab_worker.js), so the program keeps drawing
// while it computes. Shows a table per algorithm and the lab's error map of
// the three curves (`render --error-map --all`), and offers the lab's answer
// as it printed it (ondrel-compare.json, `ondrel-lab compare --format json`)
// and as CSV with the same columns. The lab's steps show as it goes, and
// Cancel stops its worker at once. A time is the median of single runs on
// the browser's clock, which browsers coarsen: one below the clock's step
// shows as "< step", never as zero.
Module.ondrelCompare = (() => {
  // The page's own part: nothing to do in a worker of the program.
  if (typeof document === 'undefined') return {};
  const captions = { nli: 'NLI', bb: 'BB-Form', midpoint: 'Midpoint subdivision' };
  // [JSON key, heading, decimals (or null for a count)], as the lab's own table shows them.
  const columns = [
    ['detail', 'detail', null], ['curve_points', 'points', null], ['hausdorff_max_px', 'hausdorff px', 4],
    ['mean_deviation_px', 'mean dev px', 4], ['eval_error_max_px', 'eval err px', 6],
    ['eval_error_max_ulp', 'eval err ulp', 2], ['blends', 'blends', null], ['multiplications', 'mults', null],
    ['pow_calls', 'pow', null], ['splits', 'splits', null], ['time_us_median', 'time us', 2], ['runs', 'runs', null],
  ];
  const byId = (id) => document.getElementById(id);
  let worker = null;
  let lastRun = 0;
  const answers = new Map();   // run id -> resolve

  const showProgress = (step) => {
    const [, done, total, what] = /^\S+ (\d+)\/(\d+) ?(.*)$/.exec(step) || [];
    if (done === undefined) return;
    byId('compare-progress').hidden = false;
    Object.assign(byId('compare-progress-bar'), { max: Number(total), value: Number(done) });
    byId('compare-step').textContent = `${done} of ${total}${what ? ': ' + what : ''}`;
  };

  const runLab = (listing, detail, runs) => new Promise((resolve) => {
    if (!worker) {
      worker = new Worker('web_lab_worker.js');
      worker.onmessage = ({ data }) => {
        if (data.progress !== undefined) return showProgress(data.progress);
        answers.get(data.id)(data);
        answers.delete(data.id);
      };
    }
    const id = ++lastRun;
    answers.set(id, resolve);
    worker.postMessage({ id, listing, detail, runs });
  });

  // The worker stops at once, whatever the lab is doing; the next run starts another.
  const cancel = () => {
    if (!worker) return;
    worker.terminate();
    worker = null;
    for (const resolve of answers.values()) resolve({ cancelled: true });
    answers.clear();
  };

  const stepText = (us) => String(Number(us.toPrecision(2)));
  const timeText = (us, clockStep) => (us < clockStep ? '< ' + stepText(clockStep) : us.toFixed(2));

  const csvOf = (document) => {
    const keys = Object.keys(document.results[0]);
    const cell = (value) => (value === null ? '' : String(value));
    return [keys.join(','), ...document.results.map((result) => keys.map((key) => cell(result[key])).join(','))]
      .join('\n') + '\n';
  };

  const tableOf = (algorithm, results, clockStep) => {
    const table = document.createElement('table');
    table.className = 'compare-table';
    table.dataset.algorithm = algorithm;
    table.createCaption().textContent = captions[algorithm] || algorithm;
    const head = table.createTHead().insertRow();
    columns.forEach((column) => {
      const th = document.createElement('th');
      th.scope = 'col';
      th.textContent = column[1];
      head.appendChild(th);
    });
    const body = table.createTBody();
    results.forEach((result) => {
      const row = body.insertRow();
      columns.forEach((column) => {
        const value = result[column[0]];
        const decimals = column[2];
        row.insertCell().textContent = value === null ? '-' : column[0] === 'time_us_median' ? timeText(value, clockStep)
          : decimals === null ? String(value) : value.toFixed(decimals);
      });
    });
    return table;
  };

  const offer = (link, text, type) => {
    if (link.href) URL.revokeObjectURL(link.href);
    link.href = URL.createObjectURL(new Blob([text], { type }));
    link.hidden = false;
  };

  const compare = async () => {
    const button = byId('compare');
    const status = byId('compare-status');
    if (document.body.classList.contains('ended')) {
      status.textContent = 'The program has ended: nothing to compare.';
      return;
    }
    button.disabled = true;
    status.textContent = 'Pressing P...';
    const listing = await Module.ondrelPointActions.pressP();
    if (listing === '') {
      button.disabled = false;
      status.textContent = 'No control points: click in the canvas to place at least three.';
      return;
    }
    status.textContent = 'The lab is comparing the curve...';
    byId('compare-cancel').hidden = false;
    const answer = await runLab(listing, byId('compare-detail').value, byId('compare-runs').value);
    button.disabled = false;
    byId('compare-cancel').hidden = true;
    byId('compare-progress').hidden = true;
    if (answer.cancelled) {
      status.textContent = 'Compare cancelled.';
      return;
    }
    if (answer.exitCode !== 0) {
      status.textContent = answer.err.trim().replace(/^ondrel-lab: \/listing/, 'The listing') ||
                           'The lab stopped with exit status ' + answer.exitCode;
      return;
    }
    const answered = JSON.parse(answer.out);
    const tables = byId('compare-tables');
    tables.replaceChildren();
    for (const algorithm of [...new Set(answered.results.map((result) => result.algorithm))]) {
      tables.appendChild(tableOf(algorithm, answered.results.filter((result) => result.algorithm === algorithm),
                                 answer.clockStepUs));
    }
    const clock = document.createElement('p');
    clock.id = 'compare-clock';
    clock.textContent = `Times are medians of single runs on the browser's clock, which steps by ` +
                        `${stepText(answer.clockStepUs)} µs here: shorter ones show as < ${stepText(answer.clockStepUs)}.`;
    tables.appendChild(clock);
    const map = byId('compare-map');
    if (map.src) URL.revokeObjectURL(map.src);
    map.hidden = answer.errorMap === null;
    if (answer.errorMap !== null) map.src = URL.createObjectURL(new Blob([answer.errorMap], { type: 'image/svg+xml' }));
    offer(byId('compare-json'), answer.out, 'application/json');
    offer(byId('compare-csv'), csvOf(answered), 'text/csv');
    status.textContent = `Compared ${answered.points.length} control points.`;
  };

  const addPanel = () => {
    const panel = document.createElement('section');
    panel.id = 'compare-panel';
    panel.setAttribute('aria-label', 'Compare the algorithms');
    panel.innerHTML =
      '<div id="compare-controls">' +
      '<button id="compare" title="Press P and compare the three algorithms against the true curve">Compare</button> ' +
      '<label>Detail levels <input id="compare-detail" value="1-9" size="8"></label> ' +
      '<label>Timed runs <input id="compare-runs" type="number" min="1" max="100000" value="15"></label> ' +
      '<a id="compare-json" download="ondrel-compare.json" hidden>JSON</a> ' +
      '<a id="compare-csv" download="ondrel-compare.csv" hidden>CSV</a> ' +
      '<button id="compare-cancel" hidden>Cancel</button>' +
      '</div>' +
      '<p id="compare-status" role="status"></p>' +
      '<p id="compare-progress" hidden><progress id="compare-progress-bar" aria-label="Compare\'s progress"></progress> ' +
      '<span id="compare-step"></span></p>' +
      '<div id="compare-tables"></div>' +
      '<img id="compare-map" hidden width="1920" height="480" alt="Error map: the drawn curve of NLI, BB-Form and ' +
      'midpoint subdivision, each segment coloured by its distance to the true curve, on one logarithmic scale">';
    byId('side').appendChild(panel);
    // The keys go on to the program, as before the button was pressed.
    byId('compare').addEventListener('click', () => {
      byId('canvas').focus();
      compare();
    });
    byId('compare-cancel').addEventListener('click', () => {
      cancel();
      byId('canvas').focus();
    });
    // What is typed in the panel's fields stays there: the page's keys go to the program.
    for (const field of [byId('compare-detail'), byId('compare-runs')]) {
      for (const type of ['keydown', 'keyup']) field.addEventListener(type, (event) => event.stopPropagation());
    }
  };
  whenPageReady(addPanel);
  return { csvOf };
})();
