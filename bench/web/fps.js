// Frames per second of the page in headless Chromium: idle, and while a
// right-drag moves one of 20 control points at detail 9 under NLI; and how
// long the program's own part of each pass takes (from the animation frame
// that wakes it to its next SwapBuffers). Run by scripts/bench-web.
const { openProgram } = require('../../tests/web/page.js');

// Counts the program's frames for `milliseconds` while `during` runs.
async function measure(program, milliseconds, during) {
  await program.page.evaluate(() => {
    const page = Module.ondrelPage;
    window.benchPasses = [];
    if (page.benchWrapped) return;
    page.benchWrapped = true;
    const presented = page.framePresented;
    const requestFrame = window.requestAnimationFrame.bind(window);
    let wokenAt = null;
    let programAsks = false;
    page.framePresented = () => {
      if (wokenAt !== null) window.benchPasses.push(performance.now() - wokenAt);
      programAsks = true;
      presented();
    };
    window.requestAnimationFrame = (callback) => {
      if (!programAsks) return requestFrame(callback);
      programAsks = false;
      return requestFrame((time) => { wokenAt = performance.now(); callback(time); });
    };
  });
  const before = await program.page.evaluate(() => [Module.ondrelPage.presentedFrames, performance.now()]);
  const end = Date.now() + milliseconds;
  while (Date.now() < end) await (during ? during() : new Promise((resolve) => setTimeout(resolve, 50)));
  const [frames, now, passes] = await program.page.evaluate(() => [Module.ondrelPage.presentedFrames, performance.now(), window.benchPasses]);
  passes.sort((a, b) => a - b);
  return { fps: ((frames - before[0]) * 1000) / (now - before[1]), medianPass: passes[Math.floor(passes.length / 2)] || 0 };
}

(async () => {
  const program = await openProgram();
  try {
    const box = await program.canvasBox();
    const mouse = program.page.mouse;
    await program.passes();
    const idle = await measure(program, 3000);
    for (let i = 0; i < 20; ++i) {
      await mouse.click(box.x + 40 + 28 * i, box.y + 240 + 180 * Math.sin(i * 0.9));
      await program.passes();
    }
    await mouse.move(box.x + 320, box.y + 100);
    await mouse.down({ button: 'right' });
    let step = 0;
    const drag = await measure(program, 3000, () => mouse.move(box.x + 320 + 60 * Math.sin(++step / 10), box.y + 100 + 40 * Math.cos(step / 10)));
    await mouse.up({ button: 'right' });
    const format = (label, { fps, medianPass }) =>
      console.log(`${label}: ${fps.toFixed(1)} frames/s, the program's part of a pass ${medianPass.toFixed(2)} ms (median)`);
    format('idle, no points', idle);
    format('right-drag, 20 points, detail 9, NLI with shells', drag);
  } finally {
    await program.close();
  }
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
