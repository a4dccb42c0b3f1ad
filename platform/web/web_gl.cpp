// Our OpenGL 1.1 subset over WebGL 1: the immediate-mode calls the program
// makes (glClearColor, glClear, glColor3f, glBegin/glEnd with line strips and
// line loops, glVertex2f) and glViewport and glGetError. Every vertex takes
// the current colour. Each primitive becomes its segments, as independent
// lines (a strip or loop is rasterised segment by segment, so the pixels are
// the same); a frame's calls are kept as a list of commands, one draw call
// for each run of lines: in the browser's software drawing, each upload and
// draw call of a frame costs more than its pixels.
//
// The program draws into a framebuffer of its client size (640 x 480), as on
// the desktop; the buffer swap draws that frame over the canvas's backing
// store, which the page keeps at a whole multiple of the client size, each
// pixel as a block of the store's pixels (nearest), so that its lines are
// never thinner than one CSS pixel. A frame whose commands are those of the
// frame on the canvas is not drawn again.
#include "web/web_gl.h"

#include <GL/gl.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <vector>

namespace winlayer::web {
namespace {

// x, y, red, green, blue of one vertex.
constexpr int kFloatsPerVertex = 5;

// A frame's commands, in one array of floats (all their values are exact in a float):
//   kClear, mask, red, green, blue, alpha
//   kViewport, x, y, width, height
//   kLines, vertex count, the vertices
constexpr GLfloat kClear = 1.0f;
constexpr GLfloat kViewport = 2.0f;
constexpr GLfloat kLines = 3.0f;
constexpr std::size_t kNoLines = static_cast<std::size_t>(-1);

struct ImmediateMode {
    GLfloat colour[3] = {1.0f, 1.0f, 1.0f};
    GLfloat clearColour[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    bool inside = false;  // between glBegin and glEnd
    GLenum primitive = 0;
    std::vector<GLfloat> vertices;
    std::vector<GLfloat> commands;     // of the frame, not yet drawn
    std::size_t openLines = kNoLines;  // where the last command is a run of lines: its start
    std::vector<GLfloat> shown;        // the commands of the frame on the canvas
    bool drawnEarly = false;           // part of the frame was drawn before its swap
    int frameWidth = 0;                // the client area's, which the program draws into
    int frameHeight = 0;
    GLenum error = GL_NO_ERROR;
};

ImmediateMode& State() {
    static ImmediateMode state;
    return state;
}

// The first error is kept until glGetError reads it, as GL does.
void RecordError(GLenum error) {
    if (State().error == GL_NO_ERROR) State().error = error;
}

void Append(std::initializer_list<GLfloat> values) {
    auto& state = State();
    state.commands.insert(state.commands.end(), values);
    state.openLines = kNoLines;
}

// Shader, buffer, texture and framebuffer set-up of the current context,
// made once per context and again after the browser restores a lost one
// (whose objects are gone then). A loss is prevented from being final by
// taking the default of the lost event, which asks the browser for the
// restore. The frame's size is the client area's; the viewport the program
// sets is kept across a loss, as it is the program's state.
// The bodies of these functions are JavaScript, which the C++ formatter would break.
// clang-format off
EM_JS(void, web_gl_prepare, (int width, int height), {
    const gl = GLctx;
    if (gl.ondrelPrepared) return;
    if (!gl.ondrelWatched) {
        gl.canvas.addEventListener('webglcontextlost', (event) => event.preventDefault());
        gl.canvas.addEventListener('webglcontextrestored', () => { gl.ondrelPrepared = false; });
        gl.ondrelWatched = true;
    }
    if (gl.isContextLost()) return;
    const compile = (type, text) => {
        const shader = gl.createShader(type);
        gl.shaderSource(shader, text);
        gl.compileShader(shader);
        return shader;
    };
    const precision = '#ifdef GL_FRAGMENT_PRECISION_HIGH\nprecision highp float;\n#else\nprecision mediump float;\n#endif\n';
    const link = (vertex, fragment) => {
        const program = gl.createProgram();
        gl.attachShader(program, compile(gl.VERTEX_SHADER, vertex));
        gl.attachShader(program, compile(gl.FRAGMENT_SHADER, precision + fragment));
        gl.bindAttribLocation(program, 0, 'position');
        gl.bindAttribLocation(program, 1, 'colour');
        gl.linkProgram(program);
        return program;
    };
    gl.ondrelLines = link(
        'attribute vec2 position; attribute vec3 colour; varying vec3 shade;' +
        'void main() { gl_Position = vec4(position, 0.0, 1.0); shade = colour; }',
        'varying vec3 shade; void main() { gl_FragColor = vec4(shade, 1.0); }');
    gl.ondrelCopy = link(
        'attribute vec2 position; varying vec2 at;' +
        'void main() { gl_Position = vec4(position, 0.0, 1.0); at = position * 0.5 + 0.5; }',
        'uniform sampler2D frame; varying vec2 at; void main() { gl_FragColor = texture2D(frame, at); }');
    gl.ondrelLineBuffer = gl.createBuffer();
    gl.ondrelQuad = gl.createBuffer();
    gl.bindBuffer(gl.ARRAY_BUFFER, gl.ondrelQuad);
    gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([-1, -1, 1, -1, -1, 1, 1, 1]), gl.STATIC_DRAW);
    gl.ondrelTexture = gl.createTexture();
    gl.bindTexture(gl.TEXTURE_2D, gl.ondrelTexture);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.NEAREST);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.NEAREST);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
    gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, width, height, 0, gl.RGBA, gl.UNSIGNED_BYTE, null);
    gl.ondrelFrame = gl.createFramebuffer();
    gl.bindFramebuffer(gl.FRAMEBUFFER, gl.ondrelFrame);
    gl.framebufferTexture2D(gl.FRAMEBUFFER, gl.COLOR_ATTACHMENT0, gl.TEXTURE_2D, gl.ondrelTexture, 0);
    if (!gl.ondrelViewport) gl.ondrelViewport = [0, 0, width, height];
    gl.ondrelShownSize = null;
    gl.ondrelPrepared = true;
});

// Runs commands into the frame.
EM_JS(void, web_gl_run, (const GLfloat* commands, int length), {
    const gl = GLctx;
    if (!gl.ondrelPrepared || gl.isContextLost()) return;
    const f = HEAPF32.subarray(commands >> 2, (commands >> 2) + length);
    gl.bindFramebuffer(gl.FRAMEBUFFER, gl.ondrelFrame);
    gl.viewport(...gl.ondrelViewport);
    gl.useProgram(gl.ondrelLines);
    gl.bindBuffer(gl.ARRAY_BUFFER, gl.ondrelLineBuffer);
    gl.enableVertexAttribArray(0);
    gl.enableVertexAttribArray(1);
    gl.vertexAttribPointer(0, 2, gl.FLOAT, false, 20, 0);
    gl.vertexAttribPointer(1, 3, gl.FLOAT, false, 20, 8);
    for (let i = 0; i < length;) {
        if (f[i] === 1) {
            gl.clearColor(f[i + 2], f[i + 3], f[i + 4], f[i + 5]);
            gl.clear(f[i + 1]);
            i += 6;
        } else if (f[i] === 2) {
            gl.ondrelViewport = [f[i + 1], f[i + 2], f[i + 3], f[i + 4]];
            gl.viewport(...gl.ondrelViewport);
            i += 5;
        } else {
            const count = f[i + 1];
            gl.bufferData(gl.ARRAY_BUFFER, f.subarray(i + 2, i + 2 + count * 5), gl.STREAM_DRAW);
            gl.drawArrays(gl.LINES, 0, count);
            i += 2 + count * 5;
        }
    }
});

// Whether the canvas lost what it showed: the backing store changed size
// (the page follows the device pixel ratio), or the context was restored.
EM_JS(int, web_gl_canvas_stale, (), {
    const gl = GLctx;
    const shown = gl.ondrelShownSize;
    return !shown || shown[0] !== gl.drawingBufferWidth || shown[1] !== gl.drawingBufferHeight ? 1 : 0;
});

// The frame over the whole backing store, each of its pixels a block of the store's.
EM_JS(void, web_gl_show_frame, (), {
    const gl = GLctx;
    if (!gl.ondrelPrepared || gl.isContextLost()) return;
    gl.bindFramebuffer(gl.FRAMEBUFFER, null);
    gl.viewport(0, 0, gl.drawingBufferWidth, gl.drawingBufferHeight);
    gl.useProgram(gl.ondrelCopy);
    gl.bindBuffer(gl.ARRAY_BUFFER, gl.ondrelQuad);
    gl.disableVertexAttribArray(1);
    gl.vertexAttribPointer(0, 2, gl.FLOAT, false, 8, 0);
    gl.bindTexture(gl.TEXTURE_2D, gl.ondrelTexture);
    gl.drawArrays(gl.TRIANGLE_STRIP, 0, 4);
    gl.ondrelShownSize = [gl.drawingBufferWidth, gl.drawingBufferHeight];
});
// clang-format on

bool HasCurrent() { return emscripten_webgl_get_current_context() != 0; }

// Segment i of the primitive's vertices: vertex i to vertex i + 1, and for a
// loop the last back to the first; appended to the frame's last run of lines.
void AppendSegments(GLenum primitive, const std::vector<GLfloat>& vertices) {
    const std::size_t count = vertices.size() / kFloatsPerVertex;
    if (count < 2) return;
    auto& state = State();
    std::vector<GLfloat>& commands = state.commands;
    if (state.openLines == kNoLines) {
        state.openLines = commands.size();
        commands.insert(commands.end(), {kLines, 0.0f});
    }
    const std::size_t segments = primitive == GL_LINE_LOOP ? count : count - 1;
    for (std::size_t i = 0; i < segments; ++i) {
        const auto from = vertices.begin() + static_cast<std::ptrdiff_t>(i * kFloatsPerVertex);
        const auto to = vertices.begin() + static_cast<std::ptrdiff_t>((i + 1) % count * kFloatsPerVertex);
        commands.insert(commands.end(), from, from + kFloatsPerVertex);
        commands.insert(commands.end(), to, to + kFloatsPerVertex);
    }
    commands[state.openLines + 1] += static_cast<GLfloat>(2 * segments);
}

}  // namespace

void FlushGl() {
    auto& state = State();
    if (state.commands.empty()) return;
    if (HasCurrent()) {
        web_gl_run(state.commands.data(), static_cast<int>(state.commands.size()));
        state.drawnEarly = true;
    }
    state.commands.clear();
    state.openLines = kNoLines;
}

void PresentGl() {
    auto& state = State();
    if (!HasCurrent()) {
        state.commands.clear();
        state.openLines = kNoLines;
        return;
    }
    const bool same = !state.drawnEarly && state.commands == state.shown && web_gl_canvas_stale() == 0;
    if (!same) {
        web_gl_run(state.commands.data(), static_cast<int>(state.commands.size()));
        web_gl_show_frame();
        // A frame drawn in parts is compared with none.
        if (state.drawnEarly) state.shown.clear();
        else state.shown.swap(state.commands);
    }
    state.commands.clear();
    state.openLines = kNoLines;
    state.drawnEarly = false;
}

int CreateGlContext() {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    // The context is the canvas's, made by the page's half (web_page.js)
    // with the attributes the frame is drawn with; this takes it over.
    attributes.majorVersion = 1;
    // The drawing needs no extension: enabling them all costs the start-up
    // tens of milliseconds of the page's main thread.
    attributes.enableExtensionsByDefault = EM_FALSE;
    return static_cast<int>(emscripten_webgl_create_context("#canvas", &attributes));
}

bool MakeGlCurrent(int context, int clientWidth, int clientHeight) {
    FlushGl();
    if (emscripten_webgl_make_context_current(context) != EMSCRIPTEN_RESULT_SUCCESS) return false;
    State().frameWidth = clientWidth;
    State().frameHeight = clientHeight;
    web_gl_prepare(clientWidth, clientHeight);
    return true;
}

void RefreshGlContext() {
    if (HasCurrent()) web_gl_prepare(State().frameWidth, State().frameHeight);
}

void ReleaseGlContext() {
    FlushGl();
    emscripten_webgl_make_context_current(0);
}

void DestroyGlContext(int context) {
    if (emscripten_webgl_get_current_context() == context) FlushGl();
    emscripten_webgl_destroy_context(context);
}

}  // namespace winlayer::web

using winlayer::web::State;

extern "C" {

void GLAPIENTRY glClearColor(GLclampf red, GLclampf green, GLclampf blue, GLclampf alpha) {
    if (!winlayer::web::HasCurrent()) return;
    if (State().inside) return winlayer::web::RecordError(GL_INVALID_OPERATION);
    GLfloat* colour = State().clearColour;
    auto clamped = [](GLclampf value) { return value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value); };
    colour[0] = clamped(red);
    colour[1] = clamped(green);
    colour[2] = clamped(blue);
    colour[3] = clamped(alpha);
}

void GLAPIENTRY glClear(GLbitfield mask) {
    if (!winlayer::web::HasCurrent()) return;
    if (State().inside) return winlayer::web::RecordError(GL_INVALID_OPERATION);
    const GLfloat* colour = State().clearColour;
    winlayer::web::Append(
        {winlayer::web::kClear, static_cast<GLfloat>(mask), colour[0], colour[1], colour[2], colour[3]});
}

void GLAPIENTRY glViewport(GLint x, GLint y, GLsizei width, GLsizei height) {
    if (!winlayer::web::HasCurrent()) return;
    if (width < 0 || height < 0) return winlayer::web::RecordError(GL_INVALID_VALUE);
    winlayer::web::Append({winlayer::web::kViewport, static_cast<GLfloat>(x), static_cast<GLfloat>(y),
                           static_cast<GLfloat>(width), static_cast<GLfloat>(height)});
}

void GLAPIENTRY glColor3f(GLfloat red, GLfloat green, GLfloat blue) {
    GLfloat* colour = State().colour;
    colour[0] = red;
    colour[1] = green;
    colour[2] = blue;
}

void GLAPIENTRY glBegin(GLenum mode) {
    if (!winlayer::web::HasCurrent()) return;
    auto& state = State();
    if (state.inside) return winlayer::web::RecordError(GL_INVALID_OPERATION);
    if (mode != GL_LINE_STRIP && mode != GL_LINE_LOOP) return winlayer::web::RecordError(GL_INVALID_ENUM);
    state.inside = true;
    state.primitive = mode;
    state.vertices.clear();
}

void GLAPIENTRY glVertex2f(GLfloat x, GLfloat y) {
    auto& state = State();
    if (!state.inside) return;
    state.vertices.insert(state.vertices.end(), {x, y, state.colour[0], state.colour[1], state.colour[2]});
}

void GLAPIENTRY glEnd(void) {
    if (!winlayer::web::HasCurrent()) return;
    auto& state = State();
    if (!state.inside) return winlayer::web::RecordError(GL_INVALID_OPERATION);
    state.inside = false;
    winlayer::web::AppendSegments(state.primitive, state.vertices);
}

GLenum GLAPIENTRY glGetError(void) {
    const GLenum error = State().error;
    State().error = GL_NO_ERROR;
    return error;
}

}  // extern "C"
