// The page's Compare: the lab compiled to WebAssembly in a worker, against
// the native lab for the same points, and the program's frame rate while it
// computes.
const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { pageDir, test } = require('./page.js');
const { clicks, clickEach, closeAndWait, failsafe, withProgram } = require('./session.js');

const nativeLab = process.env.ONDREL_NATIVE_LAB;

// A folder of the page's files, `name` left out.
function pageWithout(name) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'ondrel-page-'));
  for (const file of fs.readdirSync(pageDir)) {
    if (file !== name) fs.symlinkSync(path.join(pageDir, file), path.join(dir, file));
  }
  process.on('exit', () => fs.rmSync(dir, { recursive: true, force: true }));
  return dir;
}

async function compareAndWait(program, detail = '1-9', runs = '15') {
  const { page } = program;
  for (const [field, value] of [['#compare-detail', detail], ['#compare-runs', runs]]) {
    await page.$eval(field, (input) => { input.value = ''; });
    await page.click(field);
    await page.keyboard.type(value);
  }
  await page.$eval('#compare-status', (status) => { status.textContent = ''; });
  await page.click('#compare');
  await page.waitForFunction(() => {
    const text = document.getElementById('compare-status').textContent;
    return text !== '' && !text.endsWith('...');
  }, { polling: 50, timeout: 0 });
  return page.$eval('#compare-status', (status) => status.textContent);
}

const download = (page, selector) => page.$eval(selector, async (link) => ({
  name: link.download, text: await (await fetch(link.href)).text(),
}));

test('Compare presses P and shows, per algorithm, the native lab\'s numbers for the same points; JSON and CSV',
  failsafe, () =>
  withProgram({}, async (program) => {
    const { page } = program;
    // With no points P prints an empty line: both buttons say so and wait for nothing.
    assert.equal(await compareAndWait(program), 'No control points: click in the canvas to place at least three.');
    await page.click('#copy-link');
    await page.waitForSelector('#points-note');
    assert.equal(await page.$eval('#points-note', (note) => note.textContent),
                 'No control points to link to: click in the canvas to place some.');
    assert.equal(await page.evaluate(() => location.hash), '');
    await clickEach(program, clicks.slice(0, 2));
    assert.equal(await compareAndWait(program), 'The listing:1: expected at least 3 points, got 2');
    await clickEach(program, clicks.slice(2));
    // The results appear without moving the layout: the panel stays beside the window.
    const panelBox = () => page.$eval('#console', (panel) => JSON.stringify(panel.getBoundingClientRect()));
    const before = await panelBox();
    assert.equal(await compareAndWait(program), 'Compared 4 control points.');
    assert.equal(await panelBox(), before, 'the panel moved when the results appeared');
    assert.equal(await page.evaluate(() => document.documentElement.scrollWidth <= innerWidth), true, 'the page scrolls sideways');
    const listing = clicks.map(([x, y], i) => `P${i}: (${x},${y})`).join(', ');
    assert.ok(program.lines.includes(listing));
    assert.ok((await page.$eval('#console', (panel) => panel.textContent)).includes(listing + '\n'));

    const native = JSON.parse(execFileSync(nativeLab, ['compare', '-', '--format', 'json', '--detail', '1-9'],
                                           { input: listing + '\n', encoding: 'utf8' }));
    const json = await download(page, '#compare-json');
    assert.match(json.name, /\.json$/);
    const web = JSON.parse(json.text);
    assert.deepEqual(web.points, native.points);
    assert.equal(web.results.length, 27);
    assert.equal(web.results.length, native.results.length);
    const counts = ['algorithm', 'detail', 'curve_points', 'blends', 'multiplications', 'pow_calls', 'splits', 'runs'];
    web.results.forEach((result, i) => {
      const expected = native.results[i];
      assert.deepEqual(Object.keys(result), Object.keys(expected));
      for (const key of Object.keys(expected)) {
        if (key === 'time_us_median') continue;
        if (!counts.includes(key) && expected[key] !== null) {
          assert.ok(Math.abs(result[key] - expected[key]) <= 1e-9, `${key} ${result[key]} ${expected[key]}`);
        } else {
          assert.equal(result[key], expected[key], key);
        }
      }
    });

    const tables = await page.$$eval('.compare-table', (nodes) => nodes.map((table) => ({
      caption: table.caption.textContent, rows: table.tBodies[0].rows.length,
      first: [...table.tBodies[0].rows[0].cells].map((cell) => cell.textContent),
    })));
    assert.deepEqual(tables.map((table) => [table.caption, table.rows]),
                     [['NLI', 9], ['BB-Form', 9], ['Midpoint subdivision', 9]]);
    // Never a time of zero: a median below the clock's step says so.
    const times = await page.$$eval('.compare-table tbody tr', (rows) => rows.map((row) => row.cells[10].textContent));
    const clockNote = await page.$eval('#compare-clock', (note) => note.textContent);
    const step = /steps by ([0-9.]+) µs here/.exec(clockNote)[1];
    for (const time of times) {
      assert.ok(time === '< ' + step || (/^\d+\.\d\d$/.test(time) && Number(time) >= Number(step)), `a time of ${time} (step ${step})`);
    }
    const first = native.results[0];
    assert.deepEqual(tables[0].first.slice(0, 4),
                     ['1', String(first.curve_points), first.hausdorff_max_px.toFixed(4),
                      first.mean_deviation_px.toFixed(4)]);

    // The error map: the native lab's segments and their distances.
    const distances = (svg) => [...svg.matchAll(/data-distance-px="([^"]+)"/g)].map((match) => Number(match[1]));
    const mapFile = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'ondrel-map-')), 'map.svg');
    execFileSync(nativeLab, ['render', '-', '--error-map', '--all', '-o', mapFile], { input: listing + '\n' });
    const nativeMap = distances(fs.readFileSync(mapFile, 'utf8'));
    fs.rmSync(path.dirname(mapFile), { recursive: true, force: true });
    await page.waitForFunction(() => document.getElementById('compare-map').complete);
    const map = await page.$eval('#compare-map', async (image) => ({
      hidden: image.hidden, width: image.naturalWidth, svg: await (await fetch(image.src)).text(),
    }));
    assert.equal(map.hidden, false);
    assert.equal(map.width, 1920);
    const webMap = distances(map.svg);
    assert.ok(nativeMap.length > 0);
    assert.equal(webMap.length, nativeMap.length);
    webMap.forEach((distance, i) => assert.ok(Math.abs(distance - nativeMap[i]) <= 1e-9, `segment ${i}: ${distance}`));

    const csv = await download(page, '#compare-csv');
    assert.match(csv.name, /\.csv$/);
    const rows = csv.text.trimEnd().split('\n');
    assert.equal(rows[0], Object.keys(first).join(','));
    assert.equal(rows.length, 28);
    assert.equal(rows[27].split(',')[0], 'midpoint');

    assert.equal(await compareAndWait(program, '2,5'), 'Compared 4 control points.');
    assert.deepEqual(await page.$$eval('.compare-table', (nodes) => nodes.map((table) => table.tBodies[0].rows.length)),
                     [2, 2, 2]);

    // Open takes the lab's files: the JSON Compare offers, and a CSV of points.
    const files = fs.mkdtempSync(path.join(os.tmpdir(), 'ondrel-open-'));
    try {
      const opened = [
        ['ondrel-compare.json', json.text, clicks],
        ['points.csv', 'x,y\n' + clicks.slice(0, 3).map(([x, y]) => `${x},${y}`).join('\n') + '\n', clicks.slice(0, 3)],
      ];
      for (const [name, text, points] of opened) {
        fs.writeFileSync(path.join(files, name), text);
        await page.$eval('#open-file', (input) => { input.value = ''; });
        await (await page.$('#open-file')).uploadFile(path.join(files, name));
        await page.waitForFunction((wanted) => (document.getElementById('points-note') || {}).textContent === wanted, {},
                                   `${name}: ${points.length} control points opened`);
        await program.passes();
        const from = program.lines.length;
        await page.keyboard.press('p');
        const listed = points.map(([x, y], i) => `P${i}: (${x},${y})`).join(', ');
        assert.ok(await program.waitForLine(listed, from, 10000) >= 0, `${name} opened as ${listed}`);
      }
    } finally {
      fs.rmSync(files, { recursive: true, force: true });
    }
    await closeAndWait(program);
  }));

test('Compare shows the lab\'s steps as it goes, and Cancel stops it at once', failsafe, () =>
  withProgram({}, async (program) => {
    const { page } = program;
    await clickEach(program, clicks);
    await page.$eval('#compare-runs', (input) => { input.value = '100000'; });
    await page.click('#compare');
    await page.waitForFunction(() => /^\d+ of 27: /.test(document.getElementById('compare-step').textContent) &&
                               !document.getElementById('compare-progress').hidden, { polling: 50, timeout: 60000 });
    assert.equal(await page.$eval('#compare-cancel', (button) => button.hidden), false);
    await page.click('#compare-cancel');
    await page.waitForFunction(() => document.getElementById('compare-status').textContent === 'Compare cancelled.',
                               { polling: 20, timeout: 2000 });
    assert.deepEqual(await page.evaluate(() => [document.getElementById('compare').disabled,
                                                document.getElementById('compare-cancel').hidden,
                                                document.getElementById('compare-progress').hidden]), [false, true, true]);
    // A new run starts a new worker.
    assert.equal(await compareAndWait(program, '1', '1'), 'Compared 4 control points.');
    await closeAndWait(program);
  }));

// A right-drag of the second point to and fro for `seconds`: the frames the
// program presented meanwhile, per second, and the longest wait for one.
async function dragFrames(program, seconds) {
  const { page } = program;
  const box = await program.canvasBox();
  // The page marks each presented frame ('ondrel-frame').
  await page.evaluate(() => {
    window.ondrelFrameTimes = [];
    window.ondrelFrameObserver = new PerformanceObserver((list) => {
      for (const entry of list.getEntriesByName('ondrel-frame')) window.ondrelFrameTimes.push(entry.startTime);
    });
    window.ondrelFrameObserver.observe({ type: 'mark' });
  });
  await page.mouse.move(box.x + clicks[1][0], box.y + clicks[1][1]);
  await page.mouse.down({ button: 'right' });
  const end = Date.now() + seconds * 1000;
  for (let step = 0; Date.now() < end; ++step) {
    await page.mouse.move(box.x + 200 + (step % 40) * 5, box.y + 100 + (step % 40) * 3);
  }
  await page.mouse.up({ button: 'right' });
  const times = await page.evaluate(() => {
    const pending = window.ondrelFrameObserver.takeRecords().filter((entry) => entry.name === 'ondrel-frame');
    window.ondrelFrameObserver.disconnect();
    return window.ondrelFrameTimes.concat(pending.map((entry) => entry.startTime));
  });
  const gaps = times.slice(1).map((time, i) => time - times[i]);
  return { fps: (times.length - 1) / ((times[times.length - 1] - times[0]) / 1000), longestGap: Math.max(...gaps) };
}

test('the drag keeps its frame rate while the lab computes in its worker', failsafe, () =>
  withProgram({}, async (program) => {
    const { page } = program;
    await clickEach(program, clicks);
    const idle = await dragFrames(program, 2);
    await page.$eval('#compare-runs', (input) => { input.value = '40000'; });
    await page.click('#compare');
    await page.waitForFunction(() => document.getElementById('compare-status').textContent.startsWith('The lab is'),
                               { polling: 20, timeout: 0 });
    const computing = await dragFrames(program, 2);
    const status = await page.$eval('#compare-status', (node) => node.textContent);
    assert.equal(status, 'The lab is comparing the curve...', 'the lab ended before the drag did');
    console.log(`drag: ${idle.fps.toFixed(1)} fps idle, ${computing.fps.toFixed(1)} fps while the lab computes; ` +
                `longest wait ${idle.longestGap.toFixed(0)} ms and ${computing.longestGap.toFixed(0)} ms`);
    assert.ok(computing.fps >= 0.8 * idle.fps, `${computing.fps} fps against ${idle.fps}`);
    assert.ok(computing.longestGap < 250, `a frame waited ${computing.longestGap} ms`);
    await page.waitForFunction(() => document.getElementById('compare-status').textContent.startsWith('Compared'),
                               { polling: 100, timeout: 0 });
    await closeAndWait(program);
  }));

test('Compare says so on the panel when the lab cannot be loaded, and can be pressed again', failsafe, () =>
  withProgram({ dir: pageWithout('ondrel-lab.wasm') }, async (program) => {
    const { page } = program;
    await clickEach(program, clicks);
    assert.match(await compareAndWait(program), /^The lab could not run: /);
    assert.equal(await page.$eval('#compare', (button) => button.disabled), false);
    await closeAndWait(program);
  }));
